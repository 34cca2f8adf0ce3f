import { queryString, sanarelClient, type QueryFilters } from '../../shared/moduleClient';
import type { Paged } from '../types';

export { pathOf } from '../../shared/moduleClient';
export { loadAllPages } from '../../shared/paging';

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
