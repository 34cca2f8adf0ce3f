import { Pencil, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { fieldClass, smallButton } from '../../shared/formStyles';
import { RenameField } from '../RenameField';
import type { NamedItem } from '../types';

interface Props {
  title: string;
  /** "country", "zone"...: used in "New country:" and "Search countries...". */
  noun: string;
  plural: string;
  items: NamedItem[];
  selected: string;
  filtered: boolean;
  /** Adding needs the level above chosen (none for countries). */
  canAdd: boolean;
  onSelect: (id: string) => void;
  onShowAll: () => void;
  onAdd: (name: string) => Promise<boolean>;
  onRename: (id: string, name: string) => Promise<boolean>;
  onDelete: (item: NamedItem) => void;
}

/** One column of the geography: searched, chosen (filtering the next), added to and edited. */
export function GeoColumn(props: Props) {
  const [search, setSearch] = useState('');
  const [adding, setAdding] = useState(false);
  const [newName, setNewName] = useState('');
  const [editing, setEditing] = useState<{ id: string; name: string } | null>(null);
  const needle = search.trim().toLowerCase();
  const shown = props.items.filter((item) => item.name.toLowerCase().includes(needle));
  return (
    <div className="flex min-w-0 flex-col gap-2 rounded-md border p-2">
      <div className="flex items-center justify-between gap-1">
        <h4 className="text-sm font-semibold">
          {props.title}
          {props.filtered && <span className="ml-1 text-xs text-muted-foreground">(filtered)</span>}
        </h4>
        <div className="flex gap-1">
          {props.selected !== '' && (
            <button type="button" className={smallButton} onClick={props.onShowAll}>
              Show all
            </button>
          )}
          {props.canAdd && (
            <button
              type="button"
              className={smallButton}
              onClick={() => {
                setAdding((open) => !open);
              }}
            >
              + Add
            </button>
          )}
        </div>
      </div>
      {adding && (
        <form
          className="flex flex-col gap-1 text-xs"
          onSubmit={(event) => {
            event.preventDefault();
            void props.onAdd(newName.trim()).then((done) => {
              if (done) {
                setNewName('');
                setAdding(false);
              }
            });
          }}
        >
          <label className="flex flex-col gap-1">
            <span>{`New ${props.noun}:`}</span>
            <input
              className={fieldClass}
              maxLength={200}
              value={newName}
              onChange={(event) => {
                setNewName(event.target.value);
              }}
            />
          </label>
          <button type="submit" className={smallButton} disabled={newName.trim() === ''}>
            Save
          </button>
        </form>
      )}
      <input
        className={fieldClass}
        placeholder={`Search ${props.plural}...`}
        aria-label={`Search ${props.plural}`}
        value={search}
        onChange={(event) => {
          setSearch(event.target.value);
        }}
      />
      {shown.length === 0 ? (
        <p className="text-xs text-muted-foreground">{`No ${props.plural}`}</p>
      ) : (
        <ul className="flex max-h-80 flex-col overflow-y-auto text-sm">
          {shown.map((item) =>
            editing?.id === item.id ? (
              <li key={item.id} className="flex gap-1 py-1">
                <RenameField
                  label={`Rename ${item.name}`}
                  maxLength={200}
                  value={editing.name}
                  onChange={(name) => {
                    setEditing({ id: item.id, name });
                  }}
                  onSave={() => {
                    void props.onRename(item.id, editing.name.trim()).then((done) => {
                      if (done) setEditing(null);
                    });
                  }}
                  onCancel={() => {
                    setEditing(null);
                  }}
                />
              </li>
            ) : (
              <li
                key={item.id}
                className={`group flex items-center gap-1 rounded px-1 ${props.selected === item.id ? 'bg-muted font-medium' : 'hover:bg-muted/50'}`}
              >
                <button
                  type="button"
                  className="flex-1 truncate py-1 text-left"
                  aria-pressed={props.selected === item.id}
                  onClick={() => {
                    props.onSelect(item.id);
                  }}
                >
                  {item.name}
                </button>
                <button
                  type="button"
                  className="rounded p-0.5 hover:bg-background"
                  aria-label={`Edit ${item.name}`}
                  onClick={() => {
                    setEditing({ id: item.id, name: item.name });
                  }}
                >
                  <Pencil className="h-3 w-3" aria-hidden />
                </button>
                <button
                  type="button"
                  className="rounded p-0.5 text-red-600 hover:bg-background"
                  aria-label={`Delete ${item.name}`}
                  onClick={() => {
                    props.onDelete(item);
                  }}
                >
                  <Trash2 className="h-3 w-3" aria-hidden />
                </button>
              </li>
            ),
          )}
        </ul>
      )}
    </div>
  );
}
