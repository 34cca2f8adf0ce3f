import type { SearchCollection } from '../../core/search.ts';
import { categories, contracts } from './records.ts';

// The organisation's contracts in its search index ("contracts"): found by title, reference and
// description, seen only by members who may read contracts. Dates are seconds since the epoch.

const seconds = (date: string | null): number | null => {
  if (!date) return null;
  const at = Date.parse(date.length === 10 ? `${date}T00:00:00Z` : date);
  return Number.isNaN(at) ? null : Math.floor(at / 1000);
};

export const contractSearch: SearchCollection = {
  name: 'contracts',
  sources: ['contracts', 'contract_categories'],
  fields: ['title', 'reference_number', 'description'],
  scope: (orgId) => orgId,
  documents: (ctx, orgId) => {
    const names = new Map(
      categories(ctx)
        .where({ org_id: orgId })
        .map((one) => [one.id, one.name]),
    );
    return contracts(ctx)
      .where({ org_id: orgId })
      .filter((record) => !record.is_deleted)
      .map((record) => ({
        id: record.id,
        access: 'contracts',
        text: {
          title: record.title,
          reference_number: record.reference_number ?? '',
          description: record.description ?? '',
        },
        document: {
          id: record.id,
          title: record.title,
          reference_number: record.reference_number,
          description: record.description,
          status: record.status,
          category_id: record.category_id,
          category_name: record.category_id ? (names.get(record.category_id) ?? null) : null,
          value: record.value,
          currency: record.currency,
          effective_date: seconds(record.effective_date),
          expiry_date: seconds(record.expiry_date),
          created_at: seconds(record.created_at),
        },
      }));
  },
  visibleKeys: (ctx, orgId, userId) =>
    ctx.access.allows(orgId, userId, 'contracts.contracts.read') ? ['contracts'] : [],
};
