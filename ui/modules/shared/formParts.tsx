import type { InputHTMLAttributes, ReactNode } from 'react';
import { cellClass, fieldClass } from './formStyles';

// Small pieces the module screens share: a labelled field, a text box, a stat card and a table
// with a heading row.

/** A form field with its label above it; `label` names the control for assistive technology. */
export function Field({
  label,
  children,
  className = '',
}: {
  label: string;
  children: ReactNode;
  className?: string;
}) {
  return (
    <label className={`flex flex-col gap-1 text-sm ${className}`}>
      <span>{label}</span>
      {children}
    </label>
  );
}

/** A field whose control is not a native input (date picker, dropdown): a group named by its label. */
export function FieldGroup({
  label,
  children,
  className = '',
}: {
  label: string;
  children: ReactNode;
  className?: string;
}) {
  return (
    <div role="group" aria-label={label} className={`flex flex-col gap-1 text-sm ${className}`}>
      <span>{label}</span>
      {children}
    </div>
  );
}

/** A text box in the form look that hands its new text to `onChange`. */
export function TextInput({
  onChange,
  ...rest
}: Omit<InputHTMLAttributes<HTMLInputElement>, 'className' | 'onChange' | 'value'> & {
  value: string;
  onChange: (value: string) => void;
}) {
  return (
    <input
      {...rest}
      className={fieldClass}
      onChange={(event) => {
        onChange(event.target.value);
      }}
    />
  );
}

export function StatCard({
  label,
  value,
  caption,
}: {
  label: string;
  value: string;
  caption?: string;
}) {
  return (
    <div className="rounded-md border p-3">
      <p className="text-xs text-muted-foreground">{label}</p>
      <p className="text-2xl font-semibold">{value}</p>
      {caption !== undefined && <p className="text-xs text-muted-foreground">{caption}</p>}
    </div>
  );
}

/** A table with its headings; rows come as children. */
export function DataTable({
  headings,
  children,
}: {
  headings: readonly string[];
  children: ReactNode;
}) {
  return (
    <div className="min-h-0 overflow-auto rounded-md border">
      <table className="w-full text-sm">
        <thead className="bg-muted/50 text-xs text-muted-foreground">
          <tr>
            {headings.map((heading) => (
              <th key={heading} className={cellClass}>
                {heading}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>{children}</tbody>
      </table>
    </div>
  );
}
