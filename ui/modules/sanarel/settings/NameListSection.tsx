import { Check, Pencil, Plus, Trash2, X } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { failureText, fieldClass, primaryButton, smallButton } from '../../shared/formStyles';
import { createName, deleteName, listNames, renameName, type NameList } from '../api';
import type { NamedItem } from '../types';

/** One of the settings' name lists: add, rename and delete, with the service's refusals shown. */
export function NameListSection({
  orgId,
  list,
  title,
}: {
  orgId: string;
  list: NameList;
  title: string;
}) {
  const [items, setItems] = useState<NamedItem[]>([]);
  const [newName, setNewName] = useState('');
  const [editing, setEditing] = useState<{ id: string; name: string } | null>(null);
  const [error, setError] = useState<string | null>(null);

  const reload = useCallback(() => {
    listNames(orgId, list).then(setItems, (failure: unknown) => {
      setError(failureText(failure, 'Failed to load'));
    });
  }, [orgId, list]);
  useEffect(reload, [reload]);

  const act = async (action: () => Promise<unknown>) => {
    setError(null);
    try {
      await action();
      reload();
      return true;
    } catch (failure) {
      setError(failureText(failure, 'The change was not saved'));
      return false;
    }
  };

  return (
    <section className="flex max-w-xl flex-col gap-3">
      <h3 className="text-base font-semibold">{title}</h3>
      <div className="flex gap-2">
        <input
          className={fieldClass}
          aria-label={`New ${title} name`}
          placeholder="Name"
          maxLength={200}
          value={newName}
          onChange={(event) => {
            setNewName(event.target.value);
          }}
        />
        <button
          type="button"
          className={primaryButton}
          disabled={newName.trim() === ''}
          onClick={() => {
            void act(() => createName(orgId, list, newName.trim())).then((done) => {
              if (done) setNewName('');
            });
          }}
        >
          <Plus className="h-4 w-4" aria-hidden />
          Add
        </button>
      </div>
      {error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      {items.length === 0 ? (
        <p className="text-sm text-muted-foreground">No items yet</p>
      ) : (
        <ul className="divide-y rounded-md border">
          {items.map((item) => (
            <li key={item.id} className="flex items-center gap-2 px-3 py-2 text-sm">
              {editing?.id === item.id ? (
                <>
                  <input
                    className={fieldClass}
                    aria-label={`Rename ${item.name}`}
                    maxLength={200}
                    value={editing.name}
                    onChange={(event) => {
                      setEditing({ id: item.id, name: event.target.value });
                    }}
                  />
                  <button
                    type="button"
                    className={smallButton}
                    aria-label="Save name"
                    onClick={() => {
                      void act(() => renameName(orgId, list, item.id, editing.name.trim())).then(
                        (done) => {
                          if (done) setEditing(null);
                        },
                      );
                    }}
                  >
                    <Check className="h-3 w-3" aria-hidden />
                  </button>
                  <button
                    type="button"
                    className={smallButton}
                    aria-label="Cancel"
                    onClick={() => {
                      setEditing(null);
                    }}
                  >
                    <X className="h-3 w-3" aria-hidden />
                  </button>
                </>
              ) : (
                <>
                  <span className="flex-1">{item.name}</span>
                  <button
                    type="button"
                    className={smallButton}
                    aria-label={`Edit ${item.name}`}
                    onClick={() => {
                      setEditing({ id: item.id, name: item.name });
                    }}
                  >
                    <Pencil className="h-3 w-3" aria-hidden />
                  </button>
                  <button
                    type="button"
                    className={`${smallButton} text-red-600`}
                    aria-label={`Delete ${item.name}`}
                    onClick={() => {
                      void act(() => deleteName(orgId, list, item.id));
                    }}
                  >
                    <Trash2 className="h-3 w-3" aria-hidden />
                  </button>
                </>
              )}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
