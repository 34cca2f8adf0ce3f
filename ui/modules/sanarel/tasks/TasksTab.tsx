import { ChevronLeft, ChevronRight, Search } from 'lucide-react';
import { useEffect, useState } from 'react';
import { Chip } from '../../shared/Chip';
import { formatLocalDate } from '../../shared/format';
import { cellClass, secondaryButton } from '../../shared/formStyles';
import { DataTable } from '../../shared/formParts';
import { EditDeleteButtons, RowActions } from '../../shared/RowActions';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { AddButton } from '../../shared/AddButton';
import { FilterBar } from '../listParts';
import { listTaskCategories } from './api';
import { CreateTaskDialog } from './CreateTaskDialog';
import { DeleteTaskDialog, EditTaskDialog } from './EditTaskDialogs';
import { approvalColumn, matchesRow } from './rules';
import { TaskDetail } from './TaskDetail';
import {
  APPROVAL_LOOKS,
  TASK_STATUSES,
  TASK_STATUS_LABELS,
  TASK_STATUS_LOOKS,
  type Task,
  type TaskCategory,
  type TaskStatus,
} from './types';
import { TASKS_PER_PAGE, useTaskList } from './useTaskList';
import { useTaskPeople } from './useTaskPeople';

const HEADINGS = ['Name', 'Category', 'Status', 'Assignee', 'Approval', 'Date', 'Actions'];

const STATUS_OPTIONS = [
  { value: '' as const, label: 'All Statuses' },
  ...TASK_STATUSES.map((status) => ({ value: status, label: TASK_STATUS_LABELS[status] })),
];

/** The task list with its filters; a row opens the task. */
export function TasksTab({ orgId }: { orgId: string }) {
  const people = useTaskPeople(orgId);
  const [search, setSearch] = useState('');
  const [status, setStatus] = useState<TaskStatus | ''>('');
  const [categoryId, setCategoryId] = useState('');
  const [mine, setMine] = useState(false);
  const [page, setPage] = useState(1);
  const [categories, setCategories] = useState<TaskCategory[]>([]);
  const [openId, setOpenId] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [editing, setEditing] = useState<Task | null>(null);
  const [deleting, setDeleting] = useState<Task | null>(null);
  const list = useTaskList(orgId, { status, categoryId, mine, page });

  useEffect(() => {
    listTaskCategories(orgId)
      .then(setCategories)
      .catch(() => undefined);
  }, [orgId]);

  if (openId !== null) {
    return (
      <TaskDetail
        orgId={orgId}
        taskId={openId}
        showBack
        onBack={() => {
          setOpenId(null);
          list.reload();
        }}
      />
    );
  }

  const filtered =
    <T,>(set: (value: T) => void) =>
    (value: T) => {
      set(value);
      setPage(1);
    };
  const pages = Math.max(1, Math.ceil(list.total / TASKS_PER_PAGE));
  const rows = list.rows.filter((task) => matchesRow(task, search));

  return (
    <div className="flex min-h-0 flex-col gap-3 p-4">
      <FilterBar>
        <label className="flex min-w-56 flex-1 items-center gap-1 rounded-md border px-2">
          <Search className="h-4 w-4 text-muted-foreground" aria-hidden />
          <input
            className="w-full bg-transparent py-1.5 text-sm outline-none"
            placeholder="Search tasks..."
            value={search}
            onChange={(event) => {
              setSearch(event.target.value);
            }}
          />
        </label>
        <SelectDropdown
          aria-label="Status"
          className="w-40"
          value={status}
          options={STATUS_OPTIONS}
          onChange={filtered(setStatus)}
        />
        <SelectDropdown
          aria-label="Category"
          className="w-44"
          value={categoryId}
          options={[
            { value: '', label: 'All Categories' },
            ...categories.map((category) => ({ value: category.id, label: category.name })),
          ]}
          onChange={filtered(setCategoryId)}
        />
        <label className="flex items-center gap-1 text-sm">
          <input
            type="checkbox"
            checked={mine}
            onChange={(event) => {
              filtered(setMine)(event.target.checked);
            }}
          />
          My Tasks
        </label>
        <AddButton
          className="ml-auto"
          label="Create Task"
          onClick={() => {
            setCreating(true);
          }}
        />
      </FilterBar>
      <DataTable headings={HEADINGS}>
        {rows.length === 0 ? (
          <tr>
            <td colSpan={HEADINGS.length} className={`${cellClass} text-muted-foreground`}>
              {list.loading ? 'Loading tasks...' : 'No tasks found'}
            </td>
          </tr>
        ) : (
          rows.map((task) => {
            const approval = approvalColumn(task);
            return (
              <tr
                key={task.id}
                className="cursor-pointer border-t hover:bg-muted/50"
                onClick={() => {
                  setOpenId(task.id);
                }}
              >
                <td className={`${cellClass} font-medium`}>{task.name}</td>
                <td className={cellClass}>{task.category_name ?? ''}</td>
                <td className={cellClass}>
                  <Chip look={TASK_STATUS_LOOKS[task.status]}>
                    {TASK_STATUS_LABELS[task.status]}
                  </Chip>
                </td>
                <td className={cellClass}>{people.label(task.assignee_id)}</td>
                <td className={cellClass}>
                  {approval && <Chip look={APPROVAL_LOOKS[approval]}>{approval}</Chip>}
                </td>
                <td className={cellClass}>{formatLocalDate(task.created_at)}</td>
                <RowActions>
                  <span
                    className="flex gap-1"
                    onClick={(event) => {
                      event.stopPropagation();
                    }}
                  >
                    <EditDeleteButtons
                      onEdit={() => {
                        setEditing(task);
                      }}
                      onDelete={() => {
                        setDeleting(task);
                      }}
                    />
                  </span>
                </RowActions>
              </tr>
            );
          })
        )}
      </DataTable>
      <nav aria-label="Pages" className="flex items-center justify-between text-sm">
        <span className="text-muted-foreground">
          {`${String(list.total)} task${list.total === 1 ? '' : 's'}`}
        </span>
        {!mine && (
          <span className="flex items-center gap-2">
            <button
              type="button"
              className={secondaryButton}
              disabled={page <= 1}
              onClick={() => {
                setPage(page - 1);
              }}
            >
              <ChevronLeft className="h-4 w-4" aria-hidden />
              Prev
            </button>
            <span>{`${String(page)} / ${String(pages)}`}</span>
            <button
              type="button"
              className={secondaryButton}
              disabled={page >= pages}
              onClick={() => {
                setPage(page + 1);
              }}
            >
              Next
              <ChevronRight className="h-4 w-4" aria-hidden />
            </button>
          </span>
        )}
      </nav>
      {creating && (
        <CreateTaskDialog
          orgId={orgId}
          categories={categories}
          onClose={() => {
            setCreating(false);
          }}
          onCreated={() => {
            setCreating(false);
            list.reload();
          }}
        />
      )}
      {editing && (
        <EditTaskDialog
          orgId={orgId}
          task={editing}
          onClose={() => {
            setEditing(null);
          }}
          onSaved={() => {
            setEditing(null);
            list.reload();
          }}
        />
      )}
      {deleting && (
        <DeleteTaskDialog
          orgId={orgId}
          task={deleting}
          onClose={() => {
            setDeleting(null);
          }}
          onDeleted={() => {
            setDeleting(null);
            list.reload();
          }}
        />
      )}
    </div>
  );
}
