import { Plus } from 'lucide-react';
import { primaryButton } from './formStyles';

/** The primary "Add …" button of a list screen, named by its text. */
export function AddButton({
  label,
  onClick,
  className,
}: {
  label: string;
  onClick: () => void;
  /** Placement classes (e.g. "ml-auto" to push it to the end of its row). */
  className?: string;
}) {
  return (
    <button
      type="button"
      className={className === undefined ? primaryButton : `${primaryButton} ${className}`}
      onClick={onClick}
    >
      <Plus className="h-4 w-4" aria-hidden />
      {label}
    </button>
  );
}
