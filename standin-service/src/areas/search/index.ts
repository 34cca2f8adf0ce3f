import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { Area, ServiceContext } from '../../core/context.ts';
import { parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { searchCollections } from '../../core/search.ts';
import { searchIndexOf, type Hit } from './engine.ts';
import { matchQuery, rewriteQuestion, tokensOf, type Rewrite } from './query.ts';

// One search over what the organisation's collections hold (registered by their areas through
// registerSearchCollection): full-text matches with highlighted snippets, questions rewritten
// into keywords. Filters, facets and vector queries are accepted and not used.

const MAX_QUERY_LENGTH = 20_000;
const SORT = /^([a-z_][a-z0-9_]*)(?::(asc|desc))?$/i;

const SearchQuery = field.pageQuery(20, 100).extend({
  q: z.string({ error: 'must be text' }).max(MAX_QUERY_LENGTH, 'is too long').default(''),
  org_id: field.id(),
  collections: z.string().max(2000).optional(),
  filter_by: z.string().optional(),
  sort_by: z
    .string()
    .trim()
    .regex(SORT, 'must be a field name, optionally followed by ":asc" or ":desc"')
    .optional(),
  facet_by: z.string().optional(),
  vector_query: z.string().optional(),
});

interface CollectionResult {
  collection: string;
  found: number;
  hits: Hit[];
}

function routes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get('/search/query', inOrg('member', { from: 'query' }), async (request) => {
    const query = parseInput(SearchQuery, request.query, 'query');
    const { org_id: orgId, user_id: userId } = currentMembership(request);
    const rewritten: Rewrite | null = rewriteQuestion(query.q);
    const match = matchQuery(tokensOf(rewritten?.keywords ?? query.q));
    const wanted = query.collections
      ?.split(',')
      .map((name) => name.trim())
      .filter(Boolean);
    const sortMatch = query.sort_by ? SORT.exec(query.sort_by) : null;
    const sortBy = sortMatch?.[1]
      ? { field: sortMatch[1], descending: sortMatch[2]?.toLowerCase() === 'desc' }
      : null;

    const index = searchIndexOf(ctx);
    const results: CollectionResult[] = [];
    for (const collection of searchCollections(ctx)) {
      if (wanted && !wanted.includes(collection.name)) continue;
      if (match === null) {
        results.push({ collection: collection.name, found: 0, hits: [] });
        continue;
      }
      const scope = index.refresh(ctx, collection, orgId, userId);
      const { found, hits } = index.search(collection, {
        match,
        scope,
        visibleKeys: collection.visibleKeys?.(ctx, orgId, userId) ?? null,
        limit: query.per_page,
        offset: (query.page - 1) * query.per_page,
        sortBy,
      });
      results.push({ collection: collection.name, found, hits });
    }
    return { results, ...(rewritten ? { rewritten } : {}) };
  });
}

export const searchArea: Area = {
  name: 'search',
  routes: { api: routes },
  baseline(ctx) {
    searchIndexOf(ctx).clear();
  },
};
