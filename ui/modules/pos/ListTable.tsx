import type { ReactNode } from 'react';

/**
 * A plain table of the till's lists: a muted heading row, then the rows given as children.
 * Headings given as `false` are left out (columns shown only sometimes); `hidden` names a last
 * column for screen readers only (the one holding a row's buttons).
 */
export function ListTable({
  label,
  headings,
  hidden,
  children,
}: {
  label?: string;
  headings: readonly (string | false)[];
  hidden?: string;
  children: ReactNode;
}) {
  const shown = headings.filter((heading): heading is string => heading !== false);
  return (
    <table className="w-full text-sm" aria-label={label}>
      <thead className="text-left text-muted-foreground">
        <tr>
          {shown.map((heading, index) => (
            <th key={heading} className={index === 0 ? 'py-1' : undefined}>
              {heading}
            </th>
          ))}
          {hidden !== undefined && <th className="sr-only">{hidden}</th>}
        </tr>
      </thead>
      <tbody>{children}</tbody>
    </table>
  );
}
