import { ShieldCheck } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { cellClass, fieldClass, primaryButton } from '../../shared/formStyles';
import { DataTable } from '../../shared/formParts';
import { EditDeleteButtons, RowActions, SmallButton } from '../../shared/RowActions';
import { RenameField } from '../RenameField';
import { useChange } from '../useChange';
import {
  createTaskCategory,
  deleteTaskCategory,
  listTaskCategories,
  renameTaskCategory,
} from './api';
import { ApprovalWorkflowDialog } from './ApprovalWorkflowDialog';
import type { TaskCategory } from './types';

/** Task categories of the module's settings, each with its approval workflow. */
export function TaskCategoriesSection({ orgId }: { orgId: string }) {
  const [categories, setCategories] = useState<TaskCategory[] | null>(null);
  const [name, setName] = useState('');
  const [code, setCode] = useState('');
  const [editing, setEditing] = useState<{ id: string; name: string } | null>(null);
  const [workflowOf, setWorkflowOf] = useState<TaskCategory | null>(null);
  const change = useChange();

  const load = useCallback(
    () =>
      listTaskCategories(orgId)
        .then(setCategories)
        .catch(() => {
          setCategories((current) => current ?? []);
        }),
    [orgId],
  );

  useEffect(() => {
    void load();
  }, [load]);

  const run = (work: () => Promise<unknown>, fallback: string) => change.run(work, load, fallback);

  const add = async () => {
    if (name.trim() === '') return;
    const done = await run(
      () => createTaskCategory(orgId, name.trim(), code.trim() || undefined),
      'The category could not be added.',
    );
    if (done) {
      setName('');
      setCode('');
    }
  };

  const rename = async () => {
    if (editing === null || editing.name.trim() === '') return;
    const done = await run(
      () => renameTaskCategory(orgId, editing.id, editing.name.trim()),
      'The category could not be renamed.',
    );
    if (done) setEditing(null);
  };

  return (
    <section className="flex flex-col gap-3">
      <h2 className="text-base font-semibold">Task Categories</h2>
      <form
        className="flex flex-wrap items-center gap-2"
        onSubmit={(event) => {
          event.preventDefault();
          void add();
        }}
      >
        <input
          className={`${fieldClass} max-w-xs`}
          placeholder="Category name"
          aria-label="Category name"
          maxLength={100}
          value={name}
          onChange={(event) => {
            setName(event.target.value);
          }}
        />
        <input
          className={`${fieldClass} max-w-[10rem]`}
          placeholder="Code"
          aria-label="Code"
          maxLength={50}
          value={code}
          onChange={(event) => {
            setCode(event.target.value);
          }}
        />
        <button type="submit" className={primaryButton} disabled={name.trim() === ''}>
          Add
        </button>
      </form>
      {change.error && (
        <p role="alert" className="text-sm text-red-600">
          {change.error}
        </p>
      )}
      {categories === null ? (
        <p className="text-sm text-muted-foreground">Loading...</p>
      ) : (
        <DataTable headings={['Name', 'Code', 'Actions']}>
          {categories.length === 0 ? (
            <tr>
              <td colSpan={3} className={`${cellClass} text-muted-foreground`}>
                No items yet
              </td>
            </tr>
          ) : (
            categories.map((category) => (
              <tr key={category.id} className="border-t">
                <td className={cellClass}>
                  {editing?.id === category.id ? (
                    <span className="flex items-center gap-1">
                      <RenameField
                        label="Category name"
                        maxLength={100}
                        value={editing.name}
                        onChange={(name) => {
                          setEditing({ id: category.id, name });
                        }}
                        onSave={() => void rename()}
                        onCancel={() => {
                          setEditing(null);
                        }}
                      />
                    </span>
                  ) : (
                    category.name
                  )}
                </td>
                <td className={cellClass}>{category.code ?? ''}</td>
                <RowActions>
                  <SmallButton
                    icon={ShieldCheck}
                    onClick={() => {
                      setWorkflowOf(category);
                    }}
                  >
                    Approvals
                  </SmallButton>
                  <EditDeleteButtons
                    name={category.name}
                    onEdit={() => {
                      setEditing({ id: category.id, name: category.name });
                    }}
                    onDelete={() =>
                      void run(
                        () => deleteTaskCategory(orgId, category.id),
                        'The category could not be deleted.',
                      )
                    }
                  />
                </RowActions>
              </tr>
            ))
          )}
        </DataTable>
      )}
      {workflowOf && (
        <ApprovalWorkflowDialog
          orgId={orgId}
          category={workflowOf}
          onClose={() => {
            setWorkflowOf(null);
          }}
        />
      )}
    </section>
  );
}
