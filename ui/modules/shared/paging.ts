/** Lists paged by page number (`page`, 1-based, and `per_page`). */
export const DEFAULT_PAGE_SIZE = 20;

export interface PageQuery {
  page: number;
  per_page: number;
}

export interface OffsetQuery {
  offset: number;
  limit: number;
}

const pageNumber = (page: number): number =>
  Number.isFinite(page) ? Math.max(1, Math.floor(page)) : 1;

/** A usable page size: a whole number of at least 1, else the default. */
const pageSize = (size: number): number =>
  Number.isFinite(size) && size >= 1 ? Math.floor(size) : DEFAULT_PAGE_SIZE;

/** The query of page `page` (1-based) with `perPage` entries. */
export function pageQuery(page: number, perPage = DEFAULT_PAGE_SIZE): PageQuery {
  return { page: pageNumber(page), per_page: pageSize(perPage) };
}

/** The query of page `page` (1-based) for lists paged by offset and limit. */
export function offsetQuery(page: number, limit = DEFAULT_PAGE_SIZE): OffsetQuery {
  const size = pageSize(limit);
  return { offset: (pageNumber(page) - 1) * size, limit: size };
}

/** How many pages `total` entries fill (at least one); null when the total is not known. */
export function pageCount(
  total: number | null | undefined,
  perPage = DEFAULT_PAGE_SIZE,
): number | null {
  if (total === null || total === undefined || !Number.isFinite(total)) return null;
  return Math.max(1, Math.ceil(total / pageSize(perPage)));
}

/**
 * Whether a page follows: by the page count when known, else by whether the service filled
 * the page it was asked for.
 */
export function hasNextPage(
  page: number,
  pages: number | null,
  received: number,
  pageSize = DEFAULT_PAGE_SIZE,
): boolean {
  return pages === null ? received >= pageSize : page < pages;
}

/**
 * Every entry of a paged list, page by page (100 at a time), so nothing past the first page is
 * silently left out. `onPage` sees each page as it arrives.
 */
export async function loadAllPages<T>(
  loadPage: (page: number, perPage: number) => Promise<{ data: T[]; total: number }>,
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
