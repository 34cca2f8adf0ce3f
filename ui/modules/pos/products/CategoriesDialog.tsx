import { useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { posApi } from '../api';
import type { Category } from '../types';
import { failureText } from '../../shared/formStyles';
import { ErrorLine } from '../../shared/ErrorLine';

interface Props {
  orgId: string;
  categories: readonly Category[];
  onClose: () => void;
  onCreated: () => void;
}

/** "Manage Categories": adds categories; removing one is not offered while products use it. */
export function CategoriesDialog({ orgId, categories, onClose, onCreated }: Props) {
  const [name, setName] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const add = () => {
    if (name.trim() === '' || busy) return;
    setBusy(true);
    setError(null);
    posApi
      .createCategory(orgId, name.trim())
      .then(() => {
        setName('');
        onCreated();
      })
      .catch((reason: unknown) => {
        setError(failureText(reason, 'Failed to create category'));
      })
      .finally(() => {
        setBusy(false);
      });
  };

  return (
    <DialogFrame title="Manage Categories" onClose={onClose}>
      <div className="flex gap-2">
        <input
          aria-label="New category name"
          placeholder="New category name"
          className="flex-1 rounded-md border bg-background px-3 py-2 text-sm"
          value={name}
          onChange={(event) => {
            setName(event.target.value);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter') add();
          }}
        />
        <button
          type="button"
          className="rounded-md bg-primary px-3 py-2 text-sm text-primary-foreground disabled:opacity-50"
          disabled={busy || name.trim() === ''}
          onClick={add}
        >
          Add
        </button>
      </div>
      <ErrorLine error={error} />
      {categories.length === 0 ? (
        <p className="text-sm text-muted-foreground">No categories yet</p>
      ) : (
        <ul className="flex max-h-64 flex-col gap-1 overflow-auto">
          {categories.map((category) => (
            <li
              key={category.id}
              className="flex items-center justify-between rounded border px-3 py-1.5 text-sm"
            >
              {category.name}
              <button
                type="button"
                disabled
                title="Remove products first"
                className="text-xs text-muted-foreground opacity-50"
              >
                Delete
              </button>
            </li>
          ))}
        </ul>
      )}
    </DialogFrame>
  );
}
