import { Plus } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { failureText, fieldClass, primaryButton } from '../../shared/formStyles';
import { EditDeleteButtons } from '../../shared/RowActions';
import { createName, deleteName, listNames, renameName, type NameList } from '../api';
import { RenameField } from '../RenameField';
import type { NamedItem } from '../types';
import { useChange } from '../useChange';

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
  const { error, setError, run } = useChange();

  const reload = useCallback(() => {
    listNames(orgId, list).then(setItems, (failure: unknown) => {
      setError(failureText(failure, 'Failed to load'));
    });
  }, [orgId, list, setError]);
  useEffect(reload, [reload]);
  const act = (change: () => Promise<unknown>) => run(change, reload);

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
                <RenameField
                  label={`Rename ${item.name}`}
                  maxLength={200}
                  value={editing.name}
                  onChange={(name) => {
                    setEditing({ id: item.id, name });
                  }}
                  onSave={() => {
                    void act(() => renameName(orgId, list, item.id, editing.name.trim())).then(
                      (done) => {
                        if (done) setEditing(null);
                      },
                    );
                  }}
                  onCancel={() => {
                    setEditing(null);
                  }}
                />
              ) : (
                <>
                  <span className="flex-1">{item.name}</span>
                  <EditDeleteButtons
                    name={item.name}
                    onEdit={() => {
                      setEditing({ id: item.id, name: item.name });
                    }}
                    onDelete={() => {
                      void act(() => deleteName(orgId, list, item.id));
                    }}
                  />
                </>
              )}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
