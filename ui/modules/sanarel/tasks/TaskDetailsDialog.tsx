import { X } from 'lucide-react';
import { useEscapeKey } from '../../../core/components/useEscapeKey';
import { TaskDetail } from './TaskDetail';

/** "Task Details": a task opened from the board, over the board. */
export function TaskDetailsDialog(props: { orgId: string; taskId: string; onClose: () => void }) {
  useEscapeKey(props.onClose);
  return (
    <div className="fixed inset-0 z-40 flex items-center justify-center bg-black/50 p-4">
      <div
        role="dialog"
        aria-modal="true"
        aria-label="Task Details"
        className="flex max-h-full w-full max-w-4xl flex-col rounded-lg border bg-card text-card-foreground shadow-lg"
      >
        <div className="flex items-center justify-between border-b px-4 py-3">
          <h2 className="text-lg font-semibold">Task Details</h2>
          <button
            type="button"
            title="Close"
            aria-label="Close"
            onClick={props.onClose}
            className="rounded-md p-1 text-muted-foreground hover:text-foreground"
          >
            <X className="h-4 w-4" aria-hidden />
          </button>
        </div>
        <TaskDetail orgId={props.orgId} taskId={props.taskId} onBack={props.onClose} />
      </div>
    </div>
  );
}
