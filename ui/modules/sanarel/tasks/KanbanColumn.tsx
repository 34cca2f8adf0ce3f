import { useDroppable } from '@dnd-kit/core';
import { SortableContext, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { Search, ShieldCheck } from 'lucide-react';
import { columnDropId } from './rules';
import { TASK_STATUS_LABELS, type Task, type TaskStatus } from './types';

// One column of the task board and its cards.

function KanbanCard({ task, onOpen }: { task: Task; onOpen: (task: Task) => void }) {
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({
    id: task.id,
    data: { status: task.status },
  });
  return (
    <li
      ref={setNodeRef}
      {...attributes}
      {...listeners}
      aria-label={task.name}
      data-task-id={task.id}
      style={{ transform: CSS.Transform.toString(transform), transition }}
      className={`cursor-grab touch-none rounded-md border bg-background p-3 text-sm shadow-sm hover:border-primary focus:outline-none focus:ring-1 focus:ring-primary ${isDragging ? 'z-10 opacity-60' : ''}`}
      onClick={() => {
        onOpen(task);
      }}
      onKeyDown={(event) => {
        listeners?.onKeyDown?.(event);
        if (event.key === 'Enter' && !isDragging && !event.defaultPrevented) onOpen(task);
      }}
    >
      <p className="font-medium">{task.name}</p>
      {task.category_name && (
        <p className="mt-1 text-xs text-muted-foreground">{task.category_name}</p>
      )}
      {task.current_step_role && (
        <p className="mt-1 inline-flex items-center gap-1 text-xs text-amber-700 dark:text-amber-300">
          <ShieldCheck className="h-3 w-3" aria-hidden />
          {task.current_step_role}
        </p>
      )}
    </li>
  );
}

interface Props {
  status: TaskStatus;
  /** The cards shown: the column's cards this member sees that match the search. */
  shown: Task[];
  count: number;
  search: string;
  onSearch: (text: string) => void;
  onOpen: (task: Task) => void;
}

export function KanbanColumn({ status, shown, count, search, onSearch, onOpen }: Props) {
  const label = TASK_STATUS_LABELS[status];
  const { setNodeRef, isOver } = useDroppable({ id: columnDropId(status), data: { status } });
  return (
    <section
      aria-label={label}
      className={`flex min-h-0 w-72 shrink-0 flex-col rounded-lg border bg-muted/40 ${isOver ? 'ring-1 ring-primary' : ''}`}
    >
      <header className="flex items-center justify-between px-3 pt-3 text-sm font-semibold">
        <h3>{label}</h3>
        <span className="rounded-full bg-muted px-2 text-xs text-muted-foreground">{count}</span>
      </header>
      <label className="mx-3 mt-2 flex items-center gap-1 rounded-md border bg-background px-2 py-1 text-xs">
        <Search className="h-3 w-3 text-muted-foreground" aria-hidden />
        <input
          className="w-full bg-transparent outline-none"
          placeholder={`Search ${label.toLowerCase()}...`}
          value={search}
          onChange={(event) => {
            onSearch(event.target.value);
          }}
        />
      </label>
      <SortableContext items={shown.map((task) => task.id)} strategy={verticalListSortingStrategy}>
        <ul
          ref={setNodeRef}
          data-column={status}
          className="flex min-h-24 flex-1 flex-col gap-2 overflow-y-auto p-3"
        >
          {shown.map((task) => (
            <KanbanCard key={task.id} task={task} onOpen={onOpen} />
          ))}
        </ul>
      </SortableContext>
    </section>
  );
}
