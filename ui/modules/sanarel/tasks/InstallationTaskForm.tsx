import { AlertTriangle, ClipboardList } from 'lucide-react';
import { useState } from 'react';
import { todayDateOnly } from '../../shared/format';
import { failureText, primaryButton, secondaryButton } from '../../shared/formStyles';
import { installationProblem, installationValues, parseInstallationValues } from '../api';
import { InstallationFields } from '../installations/InstallationFields';
import type { InstallationFormValues } from '../types';
import { LOCATION_ERRORS, locateTask } from './taskLocation';
import type { Task, TaskChanges } from './types';

interface Props {
  orgId: string;
  task: Task;
  onChange: (changes: TaskChanges) => Promise<Task>;
}

/** Why the form cannot be kept (a number that is not one); the choices may still be open. */
function numberProblem(values: InstallationFormValues): string | null {
  return installationProblem({ ...values, customer_id: '-', machine_id: '-', facility_id: '-' });
}

/**
 * The installation form of an installation task, kept in the task's `form_data`; read-only once
 * the task is completed. A completed task whose installation is missing offers to create it.
 */
export function InstallationTaskForm({ orgId, task, onChange }: Props) {
  const [values, setValues] = useState(() =>
    installationValues(task.form_data ?? {}, todayDateOnly()),
  );
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<{ text: string; ok: boolean } | null>(null);
  const readOnly = task.status === 'COMPLETED' || task.status === 'CANCELLED';
  const missingRecord =
    task.status === 'COMPLETED' && task.form_data !== null && task.facility_machines.length === 0;

  // The location button reports why no position came, in the form's own words.
  const locate = async () => {
    setMessage(null);
    try {
      return await locateTask();
    } catch (failure) {
      setMessage({ text: failureText(failure, LOCATION_ERRORS.unavailable), ok: false });
      return null;
    }
  };

  const save = async () => {
    const problem = numberProblem(values);
    if (problem !== null) {
      setMessage({ text: problem, ok: false });
      return;
    }
    setBusy(true);
    setMessage(null);
    try {
      await onChange({ form_data: parseInstallationValues(values) });
      setMessage({ text: 'Installation form saved', ok: true });
    } catch (failure) {
      setMessage({
        text: failureText(failure, 'The installation form could not be saved.'),
        ok: false,
      });
    } finally {
      setBusy(false);
    }
  };

  const createRecord = async () => {
    setBusy(true);
    setMessage(null);
    try {
      const updated = await onChange({ status: 'COMPLETED' });
      setMessage(
        updated.facility_machines.length > 0
          ? { text: 'Installation record created successfully', ok: true }
          : { text: 'Failed to create installation record', ok: false },
      );
    } catch (failure) {
      setMessage({ text: failureText(failure, 'Failed to create installation record'), ok: false });
    } finally {
      setBusy(false);
    }
  };

  return (
    <section className="flex flex-col gap-3 rounded-md border p-3">
      <h3 className="flex items-center gap-2 text-sm font-semibold">
        <ClipboardList className="h-4 w-4" aria-hidden />
        Installation Form
      </h3>
      {missingRecord && (
        <div className="flex flex-col gap-2 rounded-md border border-amber-300 bg-amber-50 p-3 text-sm text-amber-900 dark:border-amber-700 dark:bg-amber-900/30 dark:text-amber-100">
          <p className="flex items-center gap-2 font-medium">
            <AlertTriangle className="h-4 w-4" aria-hidden />
            Installation Record Not Created
          </p>
          <p>
            This task is completed but the installation record hasn&apos;t been created yet. Click
            to sync.
          </p>
          <button
            type="button"
            className={`${secondaryButton} self-start`}
            disabled={busy}
            onClick={() => void createRecord()}
          >
            Create Installation Record
          </button>
        </div>
      )}
      <InstallationFields
        orgId={orgId}
        value={values}
        onChange={setValues}
        readOnly={readOnly}
        locate={locate}
        periodInYears
      />
      {message && (
        <p
          role={message.ok ? 'status' : 'alert'}
          className={`text-sm ${message.ok ? 'text-green-700' : 'text-red-600'}`}
        >
          {message.text}
        </p>
      )}
      {!readOnly && (
        <button
          type="button"
          className={`${primaryButton} self-start`}
          disabled={busy}
          onClick={() => void save()}
        >
          Save Installation Form
        </button>
      )}
    </section>
  );
}
