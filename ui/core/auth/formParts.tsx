import { Eye, EyeOff } from 'lucide-react';
import { useId, useState, type InputHTMLAttributes, type ReactNode } from 'react';

export const inputClass =
  'w-full rounded-md border bg-background px-3 py-2 text-sm outline-none ' +
  'focus:border-primary focus:ring-2 focus:ring-ring';

export const primaryButtonClass =
  'inline-flex w-full items-center justify-center gap-2 rounded-md bg-primary px-4 py-2.5 ' +
  'text-sm font-medium text-primary-foreground transition-colors hover:bg-primary/90 ' +
  'disabled:cursor-not-allowed disabled:opacity-50';

export const linkButtonClass = 'text-sm font-medium text-primary hover:underline';

interface FieldProps extends InputHTMLAttributes<HTMLInputElement> {
  label: string;
  /** Offers a show/hide toggle for a password. */
  revealable?: boolean;
}

export function Field({ label, revealable = false, type, ...input }: FieldProps) {
  const id = useId();
  const [shown, setShown] = useState(false);
  return (
    <div className="flex flex-col gap-1.5">
      <label htmlFor={id} className="text-sm font-medium">
        {label}
      </label>
      <div className="relative">
        <input
          id={id}
          type={revealable ? (shown ? 'text' : 'password') : type}
          className={inputClass + (revealable ? ' pr-10' : '')}
          {...input}
        />
        {revealable && (
          <button
            type="button"
            title={shown ? 'Hide password' : 'Show password'}
            onClick={() => {
              setShown((was) => !was);
            }}
            className="absolute inset-y-0 right-0 flex items-center px-3 text-muted-foreground hover:text-foreground"
          >
            {shown ? (
              <EyeOff aria-hidden="true" className="h-4 w-4" />
            ) : (
              <Eye aria-hidden="true" className="h-4 w-4" />
            )}
          </button>
        )}
      </div>
    </div>
  );
}

export function FormError({ children }: { children: ReactNode }) {
  if (children === null || children === undefined || children === '') return null;
  return (
    <p role="alert" className="rounded-md bg-destructive/10 px-3 py-2 text-sm text-destructive">
      {children}
    </p>
  );
}

export function FormNotice({ children }: { children: ReactNode }) {
  return (
    <p role="status" className="rounded-md bg-primary/10 px-3 py-2 text-sm text-primary">
      {children}
    </p>
  );
}

export function ViewHeading({ title, text }: { title: string; text: ReactNode }) {
  return (
    <div className="mb-6 flex flex-col gap-1.5">
      <h1 className="text-2xl font-semibold tracking-tight">{title}</h1>
      <p className="text-sm text-muted-foreground">{text}</p>
    </div>
  );
}
