import type { ReactNode } from 'react';

const TONE = {
  plain: 'text-primary hover:underline',
  danger: 'text-red-600 hover:underline dark:text-red-400',
} as const;

/** A text button in a clickable row: the click acts here and does not open the row. */
export function RowLink({
  tone = 'plain',
  onClick,
  children,
}: {
  tone?: keyof typeof TONE;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      className={TONE[tone]}
      onClick={(event) => {
        event.stopPropagation();
        onClick();
      }}
    >
      {children}
    </button>
  );
}
