import { AlertTriangle, ArrowLeft, UserPlus, X } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { Chip } from '../../shared/Chip';
import { formatLocalDateTime } from '../../shared/format';
import { secondaryButton } from '../../shared/formStyles';
import { getTask, updateTask } from './api';
import { ApprovalChain } from './ApprovalChain';
import { InstallationTaskForm } from './InstallationTaskForm';
import { RepairTaskForm } from './RepairTaskForm';
import { taskKind } from './rules';
import { TaskActions } from './TaskActions';
import { TaskComments } from './TaskComments';
import { TASK_STATUS_LABELS, TASK_STATUS_LOOKS, type Task, type TaskChanges } from './types';
import { useTaskPeople } from './useTaskPeople';

interface Props {
  orgId: string;
  taskId: string;
  onBack: () => void;
  /** Shows "Back to tasks" above the task (when it replaces the list). */
  showBack?: boolean;
}

function InfoLine({ label, value }: { label: string; value: string }) {
  return (
    <div>
      <dt className="text-xs text-muted-foreground">{label}</dt>
      <dd className="text-sm">{value || '—'}</dd>
    </div>
  );
}

/** One task: its facts, forms, approval chain, comments and actions. */
export function TaskDetail({ orgId, taskId, onBack, showBack = false }: Props) {
  const people = useTaskPeople(orgId);
  const [task, setTask] = useState<Task | null | undefined>(undefined);
  const [dismissed, setDismissed] = useState(false);

  /** Loads the task; a failed first load reads as not found, a later one keeps what is shown. */
  const reload = useCallback(
    () =>
      getTask(orgId, taskId)
        .then(setTask)
        .catch(() => {
          setTask((current) => (current === undefined ? null : current));
        }),
    [orgId, taskId],
  );

  useEffect(() => {
    void reload();
  }, [reload]);

  /** Saves changes; the screen keeps the answer. Failures leave the screen as it was. */
  const change = useCallback(
    async (changes: TaskChanges): Promise<Task> => {
      const updated = await updateTask(orgId, taskId, changes);
      setTask(updated);
      return updated;
    },
    [orgId, taskId],
  );

  if (task === undefined)
    return <p className="p-4 text-sm text-muted-foreground">Loading task...</p>;
  if (task === null) {
    return (
      <div className="flex flex-col items-start gap-2 p-4">
        <p className="text-sm">Task not found</p>
        <button type="button" className={secondaryButton} onClick={onBack}>
          <ArrowLeft className="h-4 w-4" aria-hidden />
          Back to tasks
        </button>
      </div>
    );
  }

  const kind = taskKind(task);
  const assignToMe = () => {
    if (people.me !== null) change({ assignee_id: people.me }).catch(() => undefined);
  };

  return (
    <div className="flex min-h-0 flex-col gap-4 overflow-y-auto p-4">
      {showBack && (
        <button type="button" className={`${secondaryButton} self-start`} onClick={onBack}>
          <ArrowLeft className="h-4 w-4" aria-hidden />
          Back to tasks
        </button>
      )}
      <div className="flex flex-wrap items-center gap-2">
        <h2 className="text-lg font-semibold">{task.name}</h2>
        <Chip look={TASK_STATUS_LOOKS[task.status]}>{TASK_STATUS_LABELS[task.status]}</Chip>
      </div>
      {task.description && (
        <p className="whitespace-pre-wrap text-sm text-muted-foreground">{task.description}</p>
      )}
      {!task.assignee_id && !dismissed && (
        <div className="flex flex-wrap items-center gap-2 rounded-md border border-amber-300 bg-amber-50 p-3 text-sm text-amber-900 dark:border-amber-700 dark:bg-amber-900/30 dark:text-amber-100">
          <AlertTriangle className="h-4 w-4" aria-hidden />
          <span className="flex-1">
            This task is not assigned to anyone. Would you like to assign it to yourself?
          </span>
          <button type="button" className={secondaryButton} onClick={assignToMe}>
            <UserPlus className="h-4 w-4" aria-hidden />
            Assign to me
          </button>
          <button
            type="button"
            className={secondaryButton}
            onClick={() => {
              setDismissed(true);
            }}
          >
            <X className="h-4 w-4" aria-hidden />
            Dismiss
          </button>
        </div>
      )}
      <div className="grid gap-4 lg:grid-cols-[1fr_16rem]">
        <div className="flex min-w-0 flex-col gap-4">
          <dl className="grid grid-cols-2 gap-3 rounded-md border p-3 md:grid-cols-3">
            <InfoLine label="Assigned To" value={people.label(task.assignee_id)} />
            <InfoLine label="Created By" value={people.label(task.author_id)} />
            <InfoLine label="Category" value={task.category_name ?? ''} />
            <InfoLine label="Created" value={formatLocalDateTime(task.created_at)} />
            <InfoLine label="Last Updated" value={formatLocalDateTime(task.updated_at)} />
          </dl>
          <section className="flex flex-col gap-1">
            <h3 className="text-sm font-semibold">Linked Machines</h3>
            {task.facility_machines.length === 0 ? (
              <p className="text-sm text-muted-foreground">No machines linked</p>
            ) : (
              <ul className="text-sm">
                {task.facility_machines.map((machine) => (
                  <li key={machine.id}>
                    {`${machine.facility_name ?? 'Unknown facility'} — ${machine.machine_name ?? 'Unknown machine'}`}
                  </li>
                ))}
              </ul>
            )}
          </section>
          {kind === 'INSTALLATION' && task.status !== 'CANCELLED' && (
            <InstallationTaskForm orgId={orgId} task={task} onChange={change} />
          )}
          {kind === 'REPAIR' && (task.status === 'PENDING' || task.status === 'IN_PROGRESS') && (
            <RepairTaskForm orgId={orgId} task={task} onChange={change} />
          )}
          <ApprovalChain
            orgId={orgId}
            task={task}
            label={people.label}
            onDecided={() => void reload()}
          />
          <TaskComments orgId={orgId} taskId={task.id} label={people.label} />
        </div>
        <TaskActions task={task} me={people.me} onChange={change} />
      </div>
    </div>
  );
}
