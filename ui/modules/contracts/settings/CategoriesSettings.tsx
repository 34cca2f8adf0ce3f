import { useCallback, useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { Field, TextInput } from '../../shared/formParts';
import { primaryButton, smallButton } from '../../shared/formStyles';
import { contractsApi } from '../api';
import { CategoryBadge } from '../StatusBadge';
import type { Category } from '../types';
import { useList } from './useList';

type Draft = Omit<Category, 'id'> & { id: string | null };
const EMPTY: Draft = { id: null, name: '', description: '', color: '#2563eb' };

/** The contract categories: name, description and colour. */
export function CategoriesSettings({ orgId }: { orgId: string }) {
  const load = useCallback(() => contractsApi.listCategories(orgId), [orgId]);
  const { items, loaded, reload } = useList(load, 'categories');
  const [draft, setDraft] = useState<Draft | null>(null);
  const [error, setError] = useState<string | null>(null);

  const save = async () => {
    if (draft === null) return;
    const body = {
      name: draft.name.trim(),
      description: draft.description?.trim() ?? '',
      color: draft.color,
    };
    try {
      if (draft.id === null) await contractsApi.createCategory(orgId, body);
      else await contractsApi.updateCategory(orgId, draft.id, body);
      setDraft(null);
      reload();
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : 'Failed to save');
    }
  };
  const remove = async (category: Category) => {
    if (!window.confirm(`Delete the category "${category.name}"? Its contracts keep their data.`))
      return;
    try {
      await contractsApi.deleteCategory(orgId, category.id);
      reload();
    } catch (failure) {
      window.alert(failure instanceof Error ? failure.message : 'Delete failed');
    }
  };

  return (
    <section className="flex flex-col gap-3">
      <div className="flex items-center justify-between">
        <h3 className="font-medium">Contract Categories</h3>
        <button
          type="button"
          className={primaryButton}
          onClick={() => {
            setDraft(EMPTY);
            setError(null);
          }}
        >
          Add Category
        </button>
      </div>
      {loaded && items.length === 0 && (
        <p className="text-sm text-muted-foreground">No categories yet.</p>
      )}
      <ul className="flex flex-col gap-2">
        {items.map((category) => (
          <li
            key={category.id}
            className="flex items-center justify-between rounded-md border p-2 text-sm"
          >
            <span className="flex items-center gap-2">
              <CategoryBadge name={category.name} color={category.color} />
              <span className="text-muted-foreground">{category.description}</span>
            </span>
            <span className="flex gap-1">
              <button
                type="button"
                className={smallButton}
                onClick={() => {
                  setDraft({ ...category, description: category.description ?? '' });
                  setError(null);
                }}
              >
                Edit
              </button>
              <button type="button" className={smallButton} onClick={() => void remove(category)}>
                Delete
              </button>
            </span>
          </li>
        ))}
      </ul>
      {draft !== null && (
        <DialogFrame
          title={draft.id === null ? 'Add Category' : 'Edit Category'}
          onClose={() => {
            setDraft(null);
          }}
        >
          <div className="flex flex-col gap-3">
            <Field label="Name *">
              <TextInput
                value={draft.name}
                onChange={(name) => {
                  setDraft({ ...draft, name });
                }}
                maxLength={100}
              />
            </Field>
            <Field label="Description">
              <TextInput
                value={draft.description ?? ''}
                onChange={(description) => {
                  setDraft({ ...draft, description });
                }}
              />
            </Field>
            <Field label="Colour">
              <input
                type="color"
                className="h-8 w-16 rounded border"
                value={draft.color}
                onChange={(event) => {
                  setDraft({ ...draft, color: event.target.value });
                }}
              />
            </Field>
            <FormActions
              error={error}
              onCancel={() => {
                setDraft(null);
              }}
              confirmLabel="Save"
              confirmDisabled={draft.name.trim() === ''}
              onConfirm={() => void save()}
            />
          </div>
        </DialogFrame>
      )}
    </section>
  );
}
