import { useCallback } from 'react';
import { Field, TextInput } from '../../shared/formParts';
import { primaryButton } from '../../shared/formStyles';
import { SmallButton } from '../../shared/RowActions';
import { contractsApi } from '../api';
import { CategoryBadge } from '../StatusBadge';
import type { Category } from '../types';
import { useLoadedList } from '../../shared/useLoadedList';
import { FormDialog } from '../FormDialog';
import { useDraft } from './useDraft';

type Draft = Omit<Category, 'id'> & { id: string | null };
const EMPTY: Draft = { id: null, name: '', description: '', color: '#2563eb' };

/** The contract categories: name, description and colour. */
export function CategoriesSettings({ orgId }: { orgId: string }) {
  const load = useCallback(() => contractsApi.listCategories(orgId), [orgId]);
  const { items, loaded, reload } = useLoadedList(load, 'Contracts', 'categories');
  const { draft, setDraft, error, open, close, send } = useDraft<Draft>(reload);

  const save = async () => {
    if (draft === null) return;
    const body = {
      name: draft.name.trim(),
      description: draft.description?.trim() ?? '',
      color: draft.color,
    };
    await send((id) =>
      id === null
        ? contractsApi.createCategory(orgId, body)
        : contractsApi.updateCategory(orgId, id, body),
    );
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
            open(EMPTY);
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
              <SmallButton
                onClick={() => {
                  open({ ...category, description: category.description ?? '' });
                }}
              >
                Edit
              </SmallButton>
              <SmallButton onClick={() => void remove(category)}>Delete</SmallButton>
            </span>
          </li>
        ))}
      </ul>
      {draft !== null && (
        <FormDialog
          title={draft.id === null ? 'Add Category' : 'Edit Category'}
          onClose={close}
          error={error}
          confirmLabel="Save"
          confirmDisabled={draft.name.trim() === ''}
          onConfirm={() => void save()}
        >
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
        </FormDialog>
      )}
    </section>
  );
}
