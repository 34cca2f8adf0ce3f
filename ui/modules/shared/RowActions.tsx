import { Pencil, Trash2, type LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { cellClass, smallButton } from './formStyles';

// The small buttons in table rows of the HR and payroll screens: edit, delete, approve and the like.

const TONE = {
  plain: smallButton,
  approve: `${smallButton} text-green-700`,
  danger: `${smallButton} text-red-600`,
} as const;

/**
 * A small row button. With `label` its accessible name is that label (for buttons that show only
 * an icon, or whose text does not say which row they act on); otherwise it is its text.
 */
export function SmallButton({
  tone = 'plain',
  icon: Icon,
  label,
  onClick,
  children,
}: {
  tone?: keyof typeof TONE;
  icon?: LucideIcon;
  label?: string;
  onClick: () => void;
  children?: ReactNode;
}) {
  return (
    <button type="button" className={TONE[tone]} aria-label={label} onClick={onClick}>
      {Icon && <Icon className="h-3 w-3" aria-hidden />}
      {children}
    </button>
  );
}

/** The last cell of a row, holding its buttons side by side. */
export function RowActions({ children }: { children: ReactNode }) {
  return (
    <td className={cellClass}>
      <div className="flex gap-1">{children}</div>
    </td>
  );
}

/** "Edit" and "Delete" for a row; `name` (the row's name) makes them icon-only, named after it. */
export function EditDeleteButtons({
  name,
  onEdit,
  onDelete,
}: {
  name?: string;
  onEdit: () => void;
  onDelete: () => void;
}) {
  const iconOnly = name !== undefined;
  return (
    <>
      <SmallButton icon={Pencil} label={iconOnly ? `Edit ${name}` : undefined} onClick={onEdit}>
        {iconOnly ? null : 'Edit'}
      </SmallButton>
      <SmallButton
        tone="danger"
        icon={Trash2}
        label={iconOnly ? `Delete ${name}` : undefined}
        onClick={onDelete}
      >
        {iconOnly ? null : 'Delete'}
      </SmallButton>
    </>
  );
}
