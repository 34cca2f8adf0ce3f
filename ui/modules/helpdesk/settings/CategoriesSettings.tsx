import { Pencil, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { helpdeskApi } from '../api';
import type { Category } from '../types';
import { buttonClass, inputClass, settingsAction } from './settingsAction';

interface Props {
  orgId: string;
  categories: Category[];
  onChanged: () => void;
}

function CategoryRow({
  orgId,
  category,
  onChanged,
}: {
  orgId: string;
  category: Category;
  onChanged: () => void;
}) {
  const [editing, setEditing] = useState(false);
  const [name, setName] = useState(category.name);
  const [description, setDescription] = useState(category.description ?? '');
  const [busy, setBusy] = useState(false);
  const run = (what: string, action: () => Promise<unknown>, after?: () => void) => {
    setBusy(true);
    void settingsAction(what, action, () => {
      setBusy(false);
      after?.();
      onChanged();
    });
  };
  if (editing) {
    return (
      <li className="flex flex-wrap items-center gap-2 rounded-md border p-2">
        <input
          className={inputClass}
          aria-label="Category name"
          value={name}
          onChange={(event) => {
            setName(event.target.value);
          }}
        />
        <input
          className={`${inputClass} flex-1`}
          aria-label="Description"
          value={description}
          onChange={(event) => {
            setDescription(event.target.value);
          }}
        />
        <button
          type="button"
          className={buttonClass}
          disabled={busy || name.trim() === ''}
          onClick={() => {
            run(
              'update the category',
              () =>
                helpdeskApi.updateHelpdeskCategory(
                  orgId,
                  category.id,
                  name.trim(),
                  description.trim(),
                ),
              () => {
                setEditing(false);
              },
            );
          }}
        >
          Save
        </button>
        <button
          type="button"
          className={buttonClass}
          onClick={() => {
            setEditing(false);
            setName(category.name);
            setDescription(category.description ?? '');
          }}
        >
          Cancel
        </button>
      </li>
    );
  }
  return (
    <li className="flex items-center gap-2 rounded-md border p-2 text-sm">
      <div className="flex flex-1 flex-col">
        <span className="font-medium">{category.name}</span>
        {category.description && (
          <span className="text-xs text-muted-foreground">{category.description}</span>
        )}
      </div>
      <button
        type="button"
        className={buttonClass}
        aria-label={`Edit ${category.name}`}
        onClick={() => {
          setEditing(true);
        }}
      >
        <Pencil className="h-4 w-4" aria-hidden />
      </button>
      <button
        type="button"
        className={buttonClass}
        disabled={busy}
        aria-label={`Delete ${category.name}`}
        onClick={() => {
          run('delete the category', () => helpdeskApi.deleteHelpdeskCategory(orgId, category.id));
        }}
      >
        <Trash2 className="h-4 w-4" aria-hidden />
      </button>
    </li>
  );
}

export function CategoriesSettings({ orgId, categories, onChanged }: Props) {
  const [name, setName] = useState('');
  const [description, setDescription] = useState('');
  const [busy, setBusy] = useState(false);
  const add = () => {
    setBusy(true);
    void settingsAction(
      'add a category',
      async () => {
        await helpdeskApi.createHelpdeskCategory(orgId, name.trim(), description.trim());
        setName('');
        setDescription('');
      },
      () => {
        setBusy(false);
        onChanged();
      },
    );
  };
  return (
    <section className="flex flex-col gap-3">
      <p className="text-sm text-muted-foreground">
        Organize tickets by type for better routing and reporting
      </p>
      <div className="flex flex-wrap gap-2">
        <input
          className={inputClass}
          placeholder="Category name..."
          value={name}
          onChange={(event) => {
            setName(event.target.value);
          }}
        />
        <input
          className={`${inputClass} flex-1`}
          placeholder="Description (optional)..."
          value={description}
          onChange={(event) => {
            setDescription(event.target.value);
          }}
        />
        <button
          type="button"
          className={buttonClass}
          disabled={busy || name.trim() === ''}
          onClick={add}
        >
          Add Category
        </button>
      </div>
      {categories.length === 0 ? (
        <p className="text-sm text-muted-foreground">No categories configured</p>
      ) : (
        <ul className="flex flex-col gap-2">
          {categories.map((category) => (
            <CategoryRow
              key={category.id}
              orgId={orgId}
              category={category}
              onChanged={onChanged}
            />
          ))}
        </ul>
      )}
    </section>
  );
}
