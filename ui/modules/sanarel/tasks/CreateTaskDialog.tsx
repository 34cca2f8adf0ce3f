import { useEffect, useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { Field, FieldGroup, TextInput } from '../../shared/formParts';
import { failureText, fieldClass } from '../../shared/formStyles';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { createTask, getApprovalConfig } from './api';
import { splitIds } from './rules';
import { assigneeOptions, taskNameProblem } from './taskForm';
import type { TaskCategory, WorkflowStep } from './types';
import { useTaskPeople } from './useTaskPeople';

interface Props {
  orgId: string;
  categories: readonly TaskCategory[];
  onClose: () => void;
  onCreated: () => void;
}

/** "Create Task": assignees follow the first approval step's role of the chosen category. */
export function CreateTaskDialog({ orgId, categories, onClose, onCreated }: Props) {
  const people = useTaskPeople(orgId);
  const [name, setName] = useState('');
  const [description, setDescription] = useState('');
  const [categoryId, setCategoryId] = useState('');
  const [assigneeId, setAssigneeId] = useState('');
  const [machineIds, setMachineIds] = useState('');
  const [workflow, setWorkflow] = useState<{ categoryId: string; steps: WorkflowStep[] } | null>(
    null,
  );
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    if (categoryId === '') return;
    let current = true;
    getApprovalConfig(orgId, categoryId)
      .then((config) => {
        if (current) setWorkflow({ categoryId, steps: config.is_enabled ? config.steps : [] });
      })
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [orgId, categoryId]);

  const steps = workflow?.categoryId === categoryId ? workflow.steps : [];
  const options = assigneeOptions(people.members, people.rolesOf, steps);
  // An assignee who no longer fits the chosen category's first step is dropped.
  const assignee = options.some((option) => option.value === assigneeId) ? assigneeId : '';

  const create = async () => {
    const problem = taskNameProblem(name);
    if (problem !== null) {
      setError(problem);
      return;
    }
    setBusy(true);
    setError(null);
    try {
      const ids = splitIds(machineIds);
      await createTask(orgId, {
        name: name.trim(),
        ...(description.trim() ? { description: description.trim() } : {}),
        ...(categoryId ? { category_id: categoryId } : {}),
        ...(assignee ? { assignee_id: assignee } : {}),
        ...(ids.length > 0 ? { facility_machine_ids: ids } : {}),
      });
      onCreated();
    } catch (failure) {
      setError(failureText(failure, 'The task could not be created.'));
      setBusy(false);
    }
  };

  return (
    <DialogFrame title="Create Task" onClose={onClose}>
      <Field label="Name">
        <TextInput value={name} onChange={setName} maxLength={200} required />
      </Field>
      <Field label="Description">
        <textarea
          className={fieldClass}
          rows={3}
          value={description}
          onChange={(event) => {
            setDescription(event.target.value);
          }}
        />
      </Field>
      <FieldGroup label="Category">
        <SelectDropdown
          aria-label="Category"
          value={categoryId}
          options={[
            { value: '', label: 'No category' },
            ...categories.map((category) => ({ value: category.id, label: category.name })),
          ]}
          onChange={setCategoryId}
        />
      </FieldGroup>
      <FieldGroup label="Assignee">
        {people.rolesLoaded ? (
          <SelectDropdown
            aria-label="Assignee"
            value={assignee}
            options={[{ value: '', label: 'Unassigned' }, ...options]}
            onChange={setAssigneeId}
          />
        ) : (
          <p className="text-sm text-muted-foreground">Loading members...</p>
        )}
      </FieldGroup>
      <Field label="Linked Machine IDs (comma-separated)">
        <TextInput value={machineIds} onChange={setMachineIds} />
      </Field>
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel="Create Task"
        confirmDisabled={busy}
        onConfirm={() => void create()}
      />
    </DialogFrame>
  );
}
