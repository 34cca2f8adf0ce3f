import { CheckSquare, Trash2, X } from 'lucide-react';

interface Props {
  selecting: boolean;
  checked: number;
  total: number;
  removing: boolean;
  onSelecting: (selecting: boolean) => void;
  onSelectAll: (all: boolean) => void;
  onRemove: () => void;
}

const barButton =
  'inline-flex items-center gap-1 rounded-md px-2 py-1 text-xs font-medium hover:bg-muted disabled:opacity-50';

/** The bar above a chosen group's members: select mode, select all, remove the checked. */
export function GroupBar({
  selecting,
  checked,
  total,
  removing,
  onSelecting,
  onSelectAll,
  onRemove,
}: Props) {
  const allChecked = total > 0 && checked === total;
  return (
    <div className="flex items-center gap-1 border-b bg-muted/40 px-3 py-1.5">
      <button
        type="button"
        className={barButton}
        onClick={() => {
          onSelecting(!selecting);
        }}
      >
        {selecting ? (
          <X className="h-3.5 w-3.5" aria-hidden />
        ) : (
          <CheckSquare className="h-3.5 w-3.5" aria-hidden />
        )}
        {selecting ? 'Cancel' : 'Select'}
      </button>
      {selecting ? (
        <>
          <button
            type="button"
            className={barButton}
            disabled={total === 0}
            onClick={() => {
              onSelectAll(!allChecked);
            }}
          >
            {allChecked ? 'Deselect all' : 'Select all'}
          </button>
          <span className="flex-1" />
          <button
            type="button"
            disabled={checked === 0 || removing}
            onClick={onRemove}
            className={`${barButton} text-destructive hover:bg-destructive/10`}
          >
            <Trash2 className="h-3.5 w-3.5" aria-hidden />
            {`Remove ${String(checked)}`}
          </button>
        </>
      ) : null}
    </div>
  );
}
