import { useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { Field, TextInput } from '../../shared/formParts';
import { failureText, fieldClass } from '../../shared/formStyles';
import { deleteTasks, updateTask } from './api';
import { taskNameProblem } from './taskForm';
import type { Task } from './types';

/** "Edit": a task's name and description. */
export function EditTaskDialog(props: {
  orgId: string;
  task: Task;
  onClose: () => void;
  onSaved: () => void;
}) {
  const [name, setName] = useState(props.task.name);
  const [description, setDescription] = useState(props.task.description ?? '');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const save = async () => {
    const problem = taskNameProblem(name);
    if (problem !== null) {
      setError(problem);
      return;
    }
    setBusy(true);
    try {
      await updateTask(props.orgId, props.task.id, { name: name.trim(), description });
      props.onSaved();
    } catch (failure) {
      setError(failureText(failure, 'The task could not be saved.'));
      setBusy(false);
    }
  };
  return (
    <DialogFrame title="Edit Task" onClose={props.onClose}>
      <Field label="Name">
        <TextInput value={name} onChange={setName} maxLength={200} />
      </Field>
      <Field label="Description">
        <textarea
          className={fieldClass}
          rows={4}
          value={description}
          onChange={(event) => {
            setDescription(event.target.value);
          }}
        />
      </Field>
      <FormActions
        error={error}
        onCancel={props.onClose}
        confirmLabel="Save"
        confirmDisabled={busy}
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}

/** "Delete" after confirmation: the task is cancelled through a one-task bulk delete. */
export function DeleteTaskDialog(props: {
  orgId: string;
  task: Task;
  onClose: () => void;
  onDeleted: () => void;
}) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const remove = async () => {
    setBusy(true);
    try {
      await deleteTasks(props.orgId, [props.task.id]);
      props.onDeleted();
    } catch (failure) {
      setError(failureText(failure, 'The task could not be deleted.'));
      setBusy(false);
    }
  };
  return (
    <DialogFrame title="Delete Task" onClose={props.onClose}>
      <p className="text-sm">
        Are you sure you want to delete this task? This will cancel the task and it cannot be
        undone.
      </p>
      <FormActions
        error={error}
        onCancel={props.onClose}
        confirmLabel="Delete"
        confirmDisabled={busy}
        onConfirm={() => void remove()}
      />
    </DialogFrame>
  );
}
