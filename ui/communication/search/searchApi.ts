import { api as windowApi } from '../../core/api/client';
import { ApiError, UnexpectedAnswerError, type RestClient } from '../../core/api/restClient';

/** The query parameters of a search; each optional one is sent only when set. */
export interface SearchRequest {
  q: string;
  org_id: string;
  collections?: string;
  filter_by?: string;
  sort_by?: string;
  page?: number;
  per_page?: number;
  facet_by?: string;
  vector_query?: string;
}

export interface SearchHighlight {
  field?: string;
  /** Text with the matched words between `<mark>` and `</mark>`. */
  snippet: string;
}

export interface SearchHit {
  document: Record<string, unknown>;
  highlights: SearchHighlight[];
}

export interface CollectionResult {
  collection: string;
  found: number;
  hits: SearchHit[];
}

export interface SearchRewrite {
  intent: string;
  keywords: string;
}

export interface SearchAnswer {
  results: CollectionResult[];
  rewritten: SearchRewrite | null;
}

const OPTIONAL_KEYS = [
  'collections',
  'filter_by',
  'sort_by',
  'page',
  'per_page',
  'facet_by',
  'vector_query',
] as const;

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** The query string of a request: `q` and `org_id` always, the others only when set. */
export function searchParams(request: SearchRequest): URLSearchParams {
  const params = new URLSearchParams({ q: request.q, org_id: request.org_id });
  for (const key of OPTIONAL_KEYS) {
    const value = request[key];
    if (value !== undefined && value !== '') params.set(key, String(value));
  }
  return params;
}

function readHit(item: unknown): SearchHit | null {
  if (!isRecord(item) || !isRecord(item.document)) return null;
  const highlights = Array.isArray(item.highlights)
    ? item.highlights.flatMap((entry): SearchHighlight[] =>
        isRecord(entry) && typeof entry.snippet === 'string'
          ? [
              {
                snippet: entry.snippet,
                ...(typeof entry.field === 'string' ? { field: entry.field } : {}),
              },
            ]
          : [],
      )
    : [];
  return { document: item.document, highlights };
}

function readResult(item: unknown): CollectionResult | null {
  if (!isRecord(item) || typeof item.collection !== 'string' || item.collection === '') return null;
  const hits = Array.isArray(item.hits)
    ? item.hits.map(readHit).filter((hit): hit is SearchHit => hit !== null)
    : [];
  const found =
    typeof item.found === 'number' && Number.isFinite(item.found) && item.found >= 0
      ? Math.floor(item.found)
      : hits.length;
  return { collection: item.collection, found, hits };
}

function readRewrite(value: unknown): SearchRewrite | null {
  if (!isRecord(value) || typeof value.intent !== 'string' || value.intent.trim() === '')
    return null;
  const keywords = Array.isArray(value.keywords)
    ? value.keywords.filter((word) => typeof word === 'string').join(' ')
    : typeof value.keywords === 'string'
      ? value.keywords
      : '';
  return { intent: value.intent, keywords };
}

/** The answer as the screen reads it; entries it cannot read are left out. */
export function readAnswer(answer: unknown): SearchAnswer {
  if (!isRecord(answer) || !Array.isArray(answer.results)) {
    throw new UnexpectedAnswerError('/search/query');
  }
  return {
    results: answer.results
      .map(readResult)
      .filter((result): result is CollectionResult => result !== null),
    rewritten: readRewrite(answer.rewritten),
  };
}

/**
 * Searches the organisation's index. A non-success status rejects with "Search failed: {status}".
 * Modules use this too.
 */
export async function searchQuery(
  request: SearchRequest,
  client: RestClient = windowApi,
): Promise<SearchAnswer> {
  let answer: unknown;
  try {
    answer = await client.request(`/search/query?${searchParams(request).toString()}`);
  } catch (error) {
    if (error instanceof ApiError) {
      throw new ApiError(`Search failed: ${String(error.status)}`, error.status);
    }
    throw error;
  }
  return readAnswer(answer);
}
