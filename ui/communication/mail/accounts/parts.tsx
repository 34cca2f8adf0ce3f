import { ArrowLeft } from 'lucide-react';
import type { ReactNode } from 'react';
import { providerInfo } from './providers';
import { Switch } from '../../../core/components/Switch';

/** The provider's letter on its colour, as accounts are marked everywhere. */
export function ProviderBadge({ provider, size = 'md' }: { provider: string; size?: 'md' | 'lg' }) {
  const info = providerInfo(provider);
  const box = size === 'lg' ? 'h-12 w-12 text-lg' : 'h-9 w-9 text-sm';
  return (
    <span
      aria-hidden="true"
      className={`flex shrink-0 items-center justify-center rounded-full font-bold ${box} ${info.badge}`}
    >
      {info.letter}
    </span>
  );
}

interface SwitchRowProps {
  id: string;
  label: string;
  hint: string;
  checked: boolean;
  disabled?: boolean;
  onChange: (checked: boolean) => void;
}

/** A labelled on/off switch with a line explaining it. */
export function SwitchRow({
  id,
  label,
  hint,
  checked,
  disabled = false,
  onChange,
}: SwitchRowProps) {
  return (
    <div className="flex items-start justify-between gap-4 rounded-lg border p-3">
      <div>
        <label htmlFor={id} className="text-sm font-medium">
          {label}
        </label>
        <p className="text-xs text-muted-foreground">{hint}</p>
      </div>
      <Switch id={id} checked={checked} disabled={disabled} onChange={onChange} />
    </div>
  );
}

/** One labelled field of a form. */
export function Field({ id, label, children }: { id: string; label: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-1">
      <label htmlFor={id} className="text-sm font-medium">
        {label}
      </label>
      {children}
    </div>
  );
}

export const inputClass =
  'w-full rounded-md border bg-background px-3 py-2 text-sm outline-none focus:ring-2 focus:ring-ring disabled:opacity-60';

export const primaryButton =
  'inline-flex items-center justify-center gap-2 rounded-md bg-primary px-4 py-2 text-sm font-medium text-primary-foreground hover:bg-primary/90 disabled:cursor-not-allowed disabled:opacity-50';

export const secondaryButton =
  'inline-flex items-center justify-center gap-2 rounded-md border px-4 py-2 text-sm hover:bg-accent hover:text-accent-foreground disabled:opacity-50';

/** The service's refusal, or a form's own sentence. */
export function FormError({ children }: { children: string | null }) {
  if (children === null) return null;
  return (
    <p role="alert" className="text-sm text-destructive dark:text-red-400">
      {children}
    </p>
  );
}

/** Back to the previous step of a dialog. */
export function BackButton({ onClick }: { onClick: () => void }) {
  return (
    <button
      type="button"
      title="Back"
      aria-label="Back"
      onClick={onClick}
      className="rounded-md p-1 text-muted-foreground hover:bg-accent hover:text-accent-foreground"
    >
      <ArrowLeft aria-hidden="true" className="h-4 w-4" />
    </button>
  );
}
