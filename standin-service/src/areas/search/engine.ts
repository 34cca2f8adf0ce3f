import Database from 'better-sqlite3';
import type { ServiceContext } from '../../core/context.ts';
import { MAX_SEARCH_FIELDS, searchText, type SearchCollection } from '../../core/search.ts';

// The full-text index: SQLite FTS5 in a database of its own, in memory. It is derived data: each
// (collection, scope) is read in again when the store collections it comes from were written
// since, so it needs no hooks in the areas and is simply rebuilt after a restart.

/** Marks snippet() puts around matches; the texts never hold them, so they tell matched fields. */
const OPEN = '\u0002';
const CLOSE = '\u0003';
export const MARK_OPEN = '<mark>';
export const MARK_CLOSE = '</mark>';
const SNIPPET_TOKENS = 16;

export interface Highlight {
  field: string;
  snippet: string;
}

export interface Hit {
  document: Record<string, unknown>;
  highlights: Highlight[];
}

export interface SearchRequest {
  /** An FTS5 query of quoted tokens (see query.ts); never the user's text as it came. */
  match: string;
  scope: string;
  visibleKeys: string[] | null;
  limit: number;
  offset: number;
  /** A top-level document field and direction, instead of relevance. */
  sortBy: { field: string; descending: boolean } | null;
}

const COLUMNS = Array.from({ length: MAX_SEARCH_FIELDS }, (_, index) => `t${index}`);

export class SearchIndex {
  private readonly db = new Database(':memory:');
  /** The source versions each (collection, scope) was read at. */
  private readonly builtAt = new Map<string, string>();

  constructor() {
    this.db.exec(`
      CREATE TABLE entries (
        rowid INTEGER PRIMARY KEY,
        collection TEXT NOT NULL,
        scope TEXT NOT NULL,
        access TEXT,
        doc_id TEXT NOT NULL,
        document TEXT NOT NULL
      );
      CREATE INDEX entries_scope ON entries (collection, scope);
      CREATE VIRTUAL TABLE docs USING fts5(${COLUMNS.join(', ')}, tokenize = 'porter unicode61 remove_diacritics 2');
    `);
  }

  clear(): void {
    this.db.exec('DELETE FROM docs; DELETE FROM entries;');
    this.builtAt.clear();
  }

  close(): void {
    this.db.close();
  }

  /** Reads the scope's documents in again when their sources changed since the last time. */
  refresh(
    ctx: ServiceContext,
    collection: SearchCollection,
    orgId: string,
    userId: string,
  ): string {
    const scope = collection.scope(orgId, userId);
    const key = JSON.stringify([collection.name, scope]);
    const version = collection.sources.map((source) => ctx.store.version(source)).join(',');
    if (this.builtAt.get(key) === version) return scope;
    const documents = collection.documents(ctx, orgId, userId);
    const insertEntry = this.db.prepare(
      'INSERT INTO entries (collection, scope, access, doc_id, document) VALUES (?, ?, ?, ?, ?)',
    );
    const insertDoc = this.db.prepare(
      `INSERT INTO docs (rowid, ${COLUMNS.join(', ')}) VALUES (?, ${COLUMNS.map(() => '?').join(', ')})`,
    );
    this.db.transaction(() => {
      this.db
        .prepare(
          'DELETE FROM docs WHERE rowid IN (SELECT rowid FROM entries WHERE collection = ? AND scope = ?)',
        )
        .run(collection.name, scope);
      this.db
        .prepare('DELETE FROM entries WHERE collection = ? AND scope = ?')
        .run(collection.name, scope);
      for (const doc of documents) {
        const { lastInsertRowid } = insertEntry.run(
          collection.name,
          scope,
          doc.access ?? null,
          doc.id,
          JSON.stringify(doc.document),
        );
        const texts = COLUMNS.map((_, index) => {
          const field = collection.fields[index];
          return field === undefined ? null : searchText(doc.text[field]);
        });
        insertDoc.run(lastInsertRowid, ...texts);
      }
    })();
    this.builtAt.set(key, version);
    return scope;
  }

  /** Matching documents of one collection's scope: how many, and one page with highlights. */
  search(collection: SearchCollection, request: SearchRequest): { found: number; hits: Hit[] } {
    const conditions = ['docs MATCH ?', 'e.collection = ?', 'e.scope = ?'];
    const params: (string | number)[] = [request.match, collection.name, request.scope];
    if (request.visibleKeys !== null) {
      conditions.push('e.access IN (SELECT value FROM json_each(?))');
      params.push(JSON.stringify(request.visibleKeys));
    }
    const from = `FROM docs JOIN entries e ON e.rowid = docs.rowid WHERE ${conditions.join(' AND ')}`;
    const { found } = this.db.prepare(`SELECT count(*) AS found ${from}`).get(...params) as {
      found: number;
    };
    if (found === 0) return { found, hits: [] };

    const snippets = collection.fields.map(
      (_, index) => `snippet(docs, ${index}, ?, ?, '…', ${SNIPPET_TOKENS}) AS s${index}`,
    );
    const snippetParams = collection.fields.flatMap(() => [OPEN, CLOSE]);
    let order = 'ORDER BY docs.rank, e.rowid';
    const orderParams: string[] = [];
    if (request.sortBy) {
      // The field name is a bound JSON path; only the direction is written into the statement.
      order = `ORDER BY json_extract(e.document, ?) ${request.sortBy.descending ? 'DESC' : 'ASC'}, docs.rank`;
      orderParams.push(`$."${request.sortBy.field}"`);
    }
    const rows = this.db
      .prepare(`SELECT e.document, ${snippets.join(', ')} ${from} ${order} LIMIT ? OFFSET ?`)
      .all(...snippetParams, ...params, ...orderParams, request.limit, request.offset) as Record<
      string,
      string | null
    >[];
    const hits = rows.map((row) => ({
      document: JSON.parse(row.document ?? '{}') as Record<string, unknown>,
      highlights: collection.fields.flatMap((field, index) => {
        const snippet = row[`s${index}`] ?? '';
        if (!snippet.includes(OPEN)) return [];
        return [
          { field, snippet: snippet.replaceAll(OPEN, MARK_OPEN).replaceAll(CLOSE, MARK_CLOSE) },
        ];
      }),
    }));
    return { found, hits };
  }
}

const indexes = new WeakMap<ServiceContext, SearchIndex>();

/** The service's index, made on first use. */
export function searchIndexOf(ctx: ServiceContext): SearchIndex {
  let index = indexes.get(ctx);
  if (!index) {
    index = new SearchIndex();
    indexes.set(ctx, index);
  }
  return index;
}
