import type { ReactNode } from 'react';

interface FieldRowProps {
  label: string;
  htmlFor?: string;
  /** The inline reply's tighter row. */
  compact?: boolean;
  children: ReactNode;
}

/** One header line of a composer: the field's name, then the field. */
export function FieldRow({ label, htmlFor, compact = false, children }: FieldRowProps) {
  return (
    <div className={`flex items-center gap-2 border-b ${compact ? 'px-3' : 'px-4'}`}>
      <label
        htmlFor={htmlFor}
        className={`${compact ? 'w-14' : 'w-16'} shrink-0 text-xs font-medium text-muted-foreground`}
      >
        {label}
      </label>
      {children}
    </div>
  );
}
