import { queryString, sanarelClient, type QueryFilters } from '../../shared/moduleClient';
import type { Paged } from '../types';

export { pathOf } from '../../shared/moduleClient';

export const client = sanarelClient;

/** An answer that should be a list: the list, else empty. */
export const asList = <T>(answer: unknown): T[] => (Array.isArray(answer) ? (answer as T[]) : []);

/** A `{ data, total }` answer, read defensively. */
export function asPage<T>(answer: unknown): Paged<T> {
  const body = (answer ?? {}) as { data?: unknown; total?: unknown };
  const data = asList<T>(body.data);
  const total = Number(body.total);
  return { data, total: Number.isFinite(total) ? total : data.length };
}

/** "?a=1" from filters, leaving out undefined, null and empty values. */
export const query = (filters: QueryFilters): string => queryString(filters, { dropEmpty: true });

/** The answer of a call that must answer a record. */
export async function required<T>(call: Promise<T | undefined>): Promise<T> {
  const answer = await call;
  if (answer === undefined) throw new Error('The service sent an empty answer.');
  return answer;
}

/**
 * Every entry of a paged list, page by page (100 at a time), so nothing past the first page is
 * silently left out. `onPage` sees each page as it arrives.
 */
export async function loadAllPages<T>(
  loadPage: (page: number, perPage: number) => Promise<Paged<T>>,
  onPage?: (loaded: readonly T[], total: number) => void,
  perPage = 100,
): Promise<T[]> {
  const all: T[] = [];
  for (let page = 1; ; page += 1) {
    const answer = await loadPage(page, perPage);
    all.push(...answer.data);
    onPage?.(all, answer.total);
    if (answer.data.length < perPage || all.length >= answer.total) return all;
  }
}
