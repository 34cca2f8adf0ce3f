import { useEffect, useState } from 'react';
import { listMyTasks, listTasks } from './api';
import type { Task, TaskStatus } from './types';

export const TASKS_PER_PAGE = 20;

export interface TaskListFilters {
  status: TaskStatus | '';
  categoryId: string;
  mine: boolean;
  page: number;
}

async function fetchRows(orgId: string, filters: TaskListFilters) {
  const { status, categoryId, mine, page } = filters;
  if (mine) {
    const own = (await listMyTasks(orgId)).filter(
      (task) =>
        (status === '' || task.status === status) &&
        (categoryId === '' || task.category_id === categoryId),
    );
    return { rows: own, total: own.length };
  }
  const answer = await listTasks(orgId, {
    status: status === '' ? undefined : status,
    category_id: categoryId === '' ? undefined : categoryId,
    page,
    per_page: TASKS_PER_PAGE,
  });
  return { rows: answer.data, total: answer.total };
}

/**
 * The rows of the task list: a page of the organisation's tasks, or (with "My Tasks") all of the
 * member's own tasks, filtered by status and category here. A failed load keeps the rows shown.
 */
export function useTaskList(orgId: string, filters: TaskListFilters) {
  const [shown, setShown] = useState<{ key: string; rows: Task[]; total: number } | null>(null);
  const [generation, setGeneration] = useState(0);
  const { status, categoryId, mine, page } = filters;
  const key = [orgId, status, categoryId, String(mine), String(page), String(generation)].join('|');

  useEffect(() => {
    let alive = true;
    fetchRows(orgId, { status, categoryId, mine, page })
      .then((answer) => {
        if (alive) setShown({ key, ...answer });
      })
      .catch(() => {
        if (alive) setShown((current) => (current === null ? null : { ...current, key }));
      });
    return () => {
      alive = false;
    };
  }, [orgId, status, categoryId, mine, page, key]);

  return {
    rows: shown?.rows ?? [],
    total: shown?.total ?? 0,
    loading: shown?.key !== key,
    reload: () => {
      setGeneration((value) => value + 1);
    },
  };
}
