import {
  searchQuery,
  type SearchAnswer,
  type SearchRequest,
} from '../../../communication/search/searchApi';
import { contractsApi } from '../api';
import type { Contract, ContractFilters, ContractPage } from '../types';

// One page of the contract list. Three or more typed characters ask the organisation's search
// index first; without a "contracts" answer, or when the index fails, the list call answers.

export const SEARCH_FROM_CHARACTERS = 3;

export interface ListDeps {
  list: (orgId: string, filters: ContractFilters) => Promise<ContractPage>;
  search: (request: SearchRequest) => Promise<SearchAnswer>;
}

const defaultDeps: ListDeps = {
  list: (orgId, filters) => contractsApi.listContracts(orgId, filters),
  search: (request) => searchQuery(request),
};

export interface LoadedPage extends ContractPage {
  poweredBySearch: boolean;
}

const textOf = (value: unknown): string | null =>
  typeof value === 'string' && value !== '' ? value : null;
const numberOf = (value: unknown): number | null =>
  typeof value === 'number' && Number.isFinite(value) ? value : null;

/** An index date (seconds since the epoch, or already a text) as an ISO date or date and time. */
function isoOf(value: unknown, dateOnly: boolean): string | null {
  if (typeof value === 'string') return value === '' ? null : value;
  const seconds = numberOf(value);
  if (seconds === null) return null;
  const iso = new Date(seconds * 1000).toISOString();
  return dateOnly ? iso.slice(0, 10) : iso;
}

/** A search hit's document as a contract row. */
export function contractFromHit(document: Record<string, unknown>): Contract {
  return {
    id: textOf(document.id) ?? '',
    title: textOf(document.title) ?? '',
    description: textOf(document.description),
    reference_number: textOf(document.reference_number),
    category_id: textOf(document.category_id),
    category_name: textOf(document.category_name),
    status: textOf(document.status) ?? 'DRAFT',
    value: numberOf(document.value),
    currency: textOf(document.currency) ?? 'USD',
    effective_date: isoOf(document.effective_date, true),
    expiry_date: isoOf(document.expiry_date, true),
    renewal_type: textOf(document.renewal_type) ?? 'NONE',
    renewal_period_months: null,
    renewal_notice_days: null,
    current_version: null,
    created_at: isoOf(document.created_at, false) ?? '',
  };
}

export async function loadContracts(
  orgId: string,
  filters: ContractFilters,
  deps: ListDeps = defaultDeps,
): Promise<LoadedPage> {
  const text = filters.search?.trim() ?? '';
  if (text.length >= SEARCH_FROM_CHARACTERS) {
    try {
      const clauses = [
        ...(filters.status === undefined ? [] : [`status:=${filters.status}`]),
        ...(filters.category_id === undefined ? [] : [`category_id:=${filters.category_id}`]),
      ];
      const answer = await deps.search({
        q: text,
        org_id: orgId,
        collections: 'contracts',
        ...(clauses.length === 0 ? {} : { filter_by: clauses.join(' && ') }),
        page: filters.page,
        per_page: filters.per_page,
      });
      const result = answer.results.find((one) => one.collection === 'contracts');
      if (result !== undefined) {
        const rows = result.hits
          .map((hit) => contractFromHit(hit.document))
          .filter(
            (row) =>
              (filters.status === undefined || row.status === filters.status) &&
              (filters.category_id === undefined || row.category_id === filters.category_id),
          );
        return { data: rows, total: result.found, poweredBySearch: true };
      }
    } catch (error) {
      console.error('[Contracts] Search failed; using the list instead:', error);
    }
  }
  return { ...(await deps.list(orgId, filters)), poweredBySearch: false };
}
