import { Search } from 'lucide-react';
import type { ComponentProps, ReactNode } from 'react';

type Props = Omit<ComponentProps<'input'>, 'className' | 'type' | 'value' | 'onChange'> & {
  value: string;
  onChange: (text: string) => void;
  /** Classes of the box around the field (its width). */
  className?: string;
  /** What hangs below the field inside its box (a list of matches). */
  children?: ReactNode;
};

/** A search field with the magnifier inside its left edge; hands its new text to `onChange`. */
export function SearchBox({ value, onChange, className, children, ...rest }: Props) {
  return (
    <div className={className ? `relative ${className}` : 'relative'}>
      <Search
        className="pointer-events-none absolute left-3 top-2.5 h-4 w-4 text-muted-foreground"
        aria-hidden
      />
      <input
        {...rest}
        type="search"
        className="w-full rounded-md border bg-background py-2 pl-9 pr-3 text-sm"
        value={value}
        onChange={(event) => {
          onChange(event.target.value);
        }}
      />
      {children}
    </div>
  );
}
