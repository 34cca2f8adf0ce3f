import {
  DndContext,
  KeyboardSensor,
  PointerSensor,
  closestCorners,
  pointerWithin,
  useSensor,
  useSensors,
  type CollisionDetection,
  type DragEndEvent,
} from '@dnd-kit/core';
import { sortableKeyboardCoordinates } from '@dnd-kit/sortable';
import { useCallback, useEffect, useRef, useState } from 'react';
import { getKanban, reorderTask } from './api';
import { KanbanColumn } from './KanbanColumn';
import { columnDropId, dropPosition, matchesCard, movedBoard, visibleOnBoard } from './rules';
import { TaskDetailsDialog } from './TaskDetailsDialog';
import { TASK_STATUSES, type KanbanBoard, type Task, type TaskStatus } from './types';
import { useTaskPeople } from './useTaskPeople';

const NO_SEARCH: Record<TaskStatus, string> = {
  PENDING: '',
  IN_PROGRESS: '',
  COMPLETED: '',
  CANCELLED: '',
};

/**
 * What a card is dropped on: the card under the pointer, else the column under it (its empty
 * part); without a pointer (the keyboard), the nearest.
 */
const dropTarget: CollisionDetection = (args) => {
  const within = pointerWithin(args);
  const card = within.find((entry) => !String(entry.id).startsWith('column:'));
  if (card) return [card];
  return within.length > 0 ? within : closestCorners(args);
};

/** The column a drop target belongs to: a column's own area, or the column of a card. */
function targetOf(
  board: KanbanBoard,
  overId: string,
): { status: TaskStatus; overTaskId: string | null } | null {
  for (const status of TASK_STATUSES) {
    if (overId === columnDropId(status)) return { status, overTaskId: null };
    if (board[status].some((task) => task.id === overId)) return { status, overTaskId: overId };
  }
  return null;
}

/** The task board: four columns in board order; cards move by drag and drop or the keyboard. */
export function KanbanTab({ orgId }: { orgId: string }) {
  const people = useTaskPeople(orgId);
  const [board, setBoard] = useState<KanbanBoard | null>(null);
  const [search, setSearch] = useState(NO_SEARCH);
  const [openTaskId, setOpenTaskId] = useState<string | null>(null);
  const justDragged = useRef(false);

  /** Loads the board; a failed load shows an empty board, or keeps the one shown. */
  const load = useCallback(() => {
    let alive = true;
    getKanban(orgId)
      .then((answer) => {
        if (alive) setBoard(answer);
      })
      .catch(() => {
        if (alive) setBoard((current) => current ?? emptyBoard());
      });
    return () => {
      alive = false;
    };
  }, [orgId]);

  useEffect(load, [load]);

  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 5 } }),
    useSensor(KeyboardSensor, {
      coordinateGetter: sortableKeyboardCoordinates,
      keyboardCodes: { start: ['Space'], cancel: ['Escape'], end: ['Space', 'Enter'] },
    }),
  );

  if (board === null) {
    return <p className="p-4 text-sm text-muted-foreground">Loading kanban board...</p>;
  }

  const onDragEnd = (event: DragEndEvent) => {
    justDragged.current = true;
    window.setTimeout(() => {
      justDragged.current = false;
    }, 0);
    if (event.over === null) return;
    const taskId = String(event.active.id);
    const target = targetOf(board, String(event.over.id));
    if (target === null || target.overTaskId === taskId) return;
    // Counted in the whole column, so cards hidden by a search or by role keep their places.
    const position = dropPosition(board[target.status], target.overTaskId);
    setBoard(movedBoard(board, taskId, target.status, position));
    reorderTask(orgId, taskId, target.status, position).catch(() => {
      load();
    });
  };

  const open = (task: Task) => {
    if (!justDragged.current) setOpenTaskId(task.id);
  };

  return (
    <div className="flex h-full min-h-0 flex-col gap-3 p-4">
      <DndContext sensors={sensors} collisionDetection={dropTarget} onDragEnd={onDragEnd}>
        <div className="flex min-h-0 flex-1 gap-3 overflow-x-auto">
          {TASK_STATUSES.map((status) => {
            const seen = board[status].filter((task) => visibleOnBoard(task, people.myRoles));
            return (
              <KanbanColumn
                key={status}
                status={status}
                count={seen.length}
                shown={seen.filter((task) => matchesCard(task, search[status]))}
                search={search[status]}
                onSearch={(text) => {
                  setSearch((current) => ({ ...current, [status]: text }));
                }}
                onOpen={open}
              />
            );
          })}
        </div>
      </DndContext>
      {openTaskId !== null && (
        <TaskDetailsDialog
          orgId={orgId}
          taskId={openTaskId}
          onClose={() => {
            setOpenTaskId(null);
            load();
          }}
        />
      )}
    </div>
  );
}

function emptyBoard(): KanbanBoard {
  return { PENDING: [], IN_PROGRESS: [], COMPLETED: [], CANCELLED: [] };
}
