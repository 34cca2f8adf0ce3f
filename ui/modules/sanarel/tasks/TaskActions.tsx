import { CheckCircle2, ListChecks, MessageSquare, Play, UserPlus, XCircle } from 'lucide-react';
import type { ReactNode } from 'react';
import { secondaryButton } from '../../shared/formStyles';
import type { Task, TaskChanges } from './types';

interface Props {
  task: Task;
  me: string | null;
  onChange: (changes: TaskChanges) => Promise<Task>;
}

const scrollTo = (id: string) => {
  document.getElementById(id)?.scrollIntoView({ behavior: 'smooth', block: 'start' });
};

function Action(props: { icon: ReactNode; label: string; onClick: () => void }) {
  return (
    <button
      type="button"
      className={`${secondaryButton} w-full justify-start`}
      onClick={props.onClick}
    >
      {props.icon}
      {props.label}
    </button>
  );
}

/** What can be done with a task from its detail view. Failures leave the task as it was. */
export function TaskActions({ task, me, onChange }: Props) {
  const open = task.status !== 'COMPLETED' && task.status !== 'CANCELLED';
  const send = (changes: TaskChanges) => {
    onChange(changes).catch(() => undefined);
  };
  const icon = 'h-4 w-4';
  return (
    <aside className="flex flex-col gap-2" aria-label="Actions">
      <h3 className="text-sm font-semibold">Actions</h3>
      {open && (
        <Action
          icon={<CheckCircle2 className={icon} aria-hidden />}
          label="Mark as Complete"
          onClick={() => {
            send({ status: 'COMPLETED' });
          }}
        />
      )}
      {task.status === 'PENDING' && (
        <Action
          icon={<Play className={icon} aria-hidden />}
          label="Start Task"
          onClick={() => {
            send({ status: 'IN_PROGRESS' });
          }}
        />
      )}
      {open && (
        <Action
          icon={<XCircle className={icon} aria-hidden />}
          label="Cancel Task"
          onClick={() => {
            send({ status: 'CANCELLED' });
          }}
        />
      )}
      <Action
        icon={<MessageSquare className={icon} aria-hidden />}
        label="Add Comment"
        onClick={() => {
          scrollTo('task-comments');
        }}
      />
      {!task.assignee_id && me !== null && (
        <Action
          icon={<UserPlus className={icon} aria-hidden />}
          label="Assign Technician"
          onClick={() => {
            send({ assignee_id: me });
          }}
        />
      )}
      <Action
        icon={<ListChecks className={icon} aria-hidden />}
        label="View Approval Progress"
        onClick={() => {
          scrollTo('approval-chain');
        }}
      />
    </aside>
  );
}
