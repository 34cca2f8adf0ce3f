import type { ServiceContext } from './context.ts';

/** One record as the search index holds it. */
export interface SearchDocument {
  id: string;
  /** The answer's `document`: what a hit shows and opens. */
  document: Record<string, unknown>;
  /** The searched texts by field name (only fields the collection lists); lists joined by ", ". */
  text: Record<string, string>;
  /** Decides who sees the document, with `visibleKeys`; null when everyone in the scope may. */
  access?: string | null;
}

/**
 * A set of records the organisation's search covers ("emails", "contacts", ...). An area
 * registers one in its `setup`; the search area indexes it lazily: the documents of a scope are
 * read again whenever one of the `sources` collections was written since they were last read.
 */
export interface SearchCollection {
  name: string;
  /** Store collections the documents are made from. */
  sources: readonly string[];
  /** Searched fields, at most eight, in the order their highlights are listed. */
  fields: readonly string[];
  /** Whose documents a search sees: the organisation's (`orgId`) or the caller's own (`userId`). */
  scope(orgId: string, userId: string): string;
  /** Every document of the scope. */
  documents(ctx: ServiceContext, orgId: string, userId: string): SearchDocument[];
  /** The `access` keys the caller may see, or null for every document of the scope. */
  visibleKeys?(ctx: ServiceContext, orgId: string, userId: string): string[] | null;
}

export const MAX_SEARCH_FIELDS = 8;

const registries = new WeakMap<ServiceContext, Map<string, SearchCollection>>();

/** Adds a collection to the service's search; one per name. */
export function registerSearchCollection(ctx: ServiceContext, collection: SearchCollection): void {
  let registry = registries.get(ctx);
  if (!registry) {
    registry = new Map();
    registries.set(ctx, registry);
  }
  if (registry.has(collection.name)) {
    throw new Error(`The search collection "${collection.name}" is registered twice.`);
  }
  if (collection.fields.length === 0 || collection.fields.length > MAX_SEARCH_FIELDS) {
    throw new Error(`The search collection "${collection.name}" needs 1 to 8 fields.`);
  }
  registry.set(collection.name, collection);
}

/** The registered collections, in the order they were registered. */
export function searchCollections(ctx: ServiceContext): SearchCollection[] {
  return [...(registries.get(ctx)?.values() ?? [])];
}

/** Text of a field value for the index: lists joined, control characters left out. */
export function searchText(value: unknown): string {
  const text = Array.isArray(value)
    ? value.filter((entry) => entry !== null && entry !== undefined).join(', ')
    : value === null || value === undefined
      ? ''
      : String(value);
  // eslint-disable-next-line no-control-regex
  return text.replace(/[\u0000-\u0008\u000b-\u001f\u007f]/g, ' ');
}
