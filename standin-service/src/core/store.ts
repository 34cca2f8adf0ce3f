import Database from 'better-sqlite3';
import { randomUUID } from 'node:crypto';
import { conflict, notFound } from './errors.ts';

export interface StoredRecord {
  id: string;
}

type Field<T> = Extract<keyof T, string>;
type Scalar = string | number | boolean | null;

/** A condition on one field: a value (equality, null matches null), or an operator. */
export type Condition<V> =
  V | { in: readonly V[] } | { ne: V } | { gt?: V; gte?: V; lt?: V; lte?: V };

/** Conditions on top-level fields of a record, all of which must hold. */
export type Filter<T> = { [K in Field<T>]?: Condition<T[K]> };

export type Order<T> = Field<T> | [Field<T>, 'asc' | 'desc'];

export interface QueryOptions<T> {
  orderBy?: Order<T>[];
  limit?: number;
  offset?: number;
}

export interface Page<T> {
  items: T[];
  total: number;
  page: number;
  per_page: number;
  total_pages: number;
}

export interface Slice<T> {
  items: T[];
  total: number;
  offset: number;
  limit: number;
  has_more: boolean;
}

/**
 * How a collection is looked up. Each index lists the fields a lookup filters by, in order, and
 * may end with the field it sorts by ("by conversation, newest first" is
 * `['conversation_id', 'created_at']`). Unique indexes turn a second record with the same values
 * into a 409 with their sentence.
 */
export interface CollectionOptions<T> {
  indexes?: Field<T>[][];
  unique?: { fields: Field<T>[]; message: string }[];
  /** Text fields compared without regard to (ASCII) case, in lookups and unique indexes alike. */
  nocase?: Field<T>[];
}

/** One named set of records, kept in its own table. Records come out as fresh copies. */
export interface Collection<T extends StoredRecord> {
  get(id: string): T | undefined;
  /** Like get, but a missing record is a 404 with the given sentence. */
  require(id: string, missingMessage: string): T;
  all(options?: QueryOptions<T>): T[];
  /** Records matching the filter, through the collection's indexes. */
  where(filter: Filter<T>, options?: QueryOptions<T>): T[];
  first(filter: Filter<T>, options?: QueryOptions<T>): T | undefined;
  /**
   * The matching records as one JSON array text, straight from storage: for long lists answered
   * as they are stored (reply with `type('application/json')`), it skips parsing and writing each.
   */
  whereJson(filter: Filter<T>, options?: QueryOptions<T>): string;
  /** Pages numbered from 1, `per_page` records each. */
  page(filter: Filter<T>, paging: { page: number; perPage: number; orderBy?: Order<T>[] }): Page<T>;
  /** `limit` records after the first `offset`. */
  slice(
    filter: Filter<T>,
    paging: { offset: number; limit: number; orderBy?: Order<T>[] },
  ): Slice<T>;
  /** Scans every record: for small collections and conditions no filter can say. */
  find(predicate: (record: T) => boolean): T[];
  findOne(predicate: (record: T) => boolean): T | undefined;
  insert(record: T): T;
  /** Inserts or replaces. */
  put(record: T): T;
  update(id: string, patch: Partial<T>): T;
  delete(id: string): boolean;
  deleteWhere(condition: Filter<T> | ((record: T) => boolean)): number;
  count(condition?: Filter<T> | ((record: T) => boolean)): number;
}

/** Binary payloads (uploaded files, plugin bundles) kept apart from the JSON records. */
export interface BlobStore {
  put(id: string, bytes: Buffer): void;
  get(id: string): Buffer | undefined;
  delete(id: string): void;
}

const NAME = /^[a-z][a-z0-9_]*$/;
const TABLE_PREFIX = 'c_';

function checkName(kind: string, name: string): string {
  if (!NAME.test(name)) throw new Error(`Not a valid ${kind} name: ${name}`);
  return name;
}

const quote = (name: string): string => `"${name}"`;
// The id is the table's key column; every other field is read from the JSON document.
const extract = (fieldName: string): string =>
  fieldName === 'id' ? 'id' : `json_extract(data, '$.${checkName('field', fieldName)}')`;

function bindable(value: unknown): string | number | bigint | Buffer | null {
  if (value === undefined || value === null) return null;
  if (typeof value === 'boolean') return value ? 1 : 0;
  if (typeof value === 'string' || typeof value === 'number' || typeof value === 'bigint')
    return value;
  throw new Error('Only text, numbers, booleans and null can be looked up by.');
}

function isOperator(value: unknown): value is Record<string, unknown> {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return false;
  const keys = Object.keys(value);
  return (
    keys.length > 0 && keys.every((key) => ['in', 'ne', 'gt', 'gte', 'lt', 'lte'].includes(key))
  );
}

const COMPARISONS: Record<string, string> = { gt: '>', gte: '>=', lt: '<', lte: '<=' };

/**
 * The store every area keeps its records in: SQLite through better-sqlite3, in memory for tests
 * or in a file that survives restarts. Each collection is a table of JSON documents with indexes
 * on the fields it is looked up by; writes of several records go inside `transaction`.
 */
export class Store {
  private readonly db: Database.Database;
  private readonly collections = new Map<string, Collection<StoredRecord>>();
  private readonly uniqueMessages = new Map<string, string>();
  /** Collections whose options (indexes, case rules) are applied. */
  private readonly indexed = new Set<string>();
  private readonly nocaseFields = new Map<string, Set<string>>();
  private readonly createdInTransaction = new Set<string>();
  /** Serial number of the last write of each collection, and of the last reset. */
  private readonly lastWrites = new Map<string, number>();
  private writeSerial = 0;
  private lastReset = 0;
  readonly blobs: BlobStore;

  private constructor(file: string) {
    this.db = new Database(file);
    if (file !== ':memory:') this.db.pragma('journal_mode = WAL');
    this.db.pragma('synchronous = NORMAL');
    this.db.exec(`
      CREATE TABLE IF NOT EXISTS blobs (id TEXT PRIMARY KEY, bytes BLOB NOT NULL);
      CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
    `);
    this.migrateSharedTable();
    const putBlob = this.db.prepare(
      'INSERT INTO blobs (id, bytes) VALUES (?, ?) ON CONFLICT (id) DO UPDATE SET bytes = excluded.bytes',
    );
    const getBlob = this.db.prepare<[string], { bytes: Buffer }>(
      'SELECT bytes FROM blobs WHERE id = ?',
    );
    const removeBlob = this.db.prepare('DELETE FROM blobs WHERE id = ?');
    this.blobs = {
      put: (id, bytes) => void putBlob.run(id, bytes),
      get: (id) => getBlob.get(id)?.bytes,
      delete: (id) => void removeBlob.run(id),
    };
  }

  static inMemory(): Store {
    return new Store(':memory:');
  }

  static sqlite(file: string): Store {
    return new Store(file);
  }

  get isEmpty(): boolean {
    return this.tableNames().every(
      (table) => this.db.prepare(`SELECT 1 FROM ${quote(table)} LIMIT 1`).get() === undefined,
    );
  }

  newId(): string {
    return randomUUID();
  }

  /**
   * Runs `work` in one transaction: if it throws, none of its writes stay. Nested calls join the
   * outer transaction. The work must be synchronous.
   */
  transaction<R>(work: () => R): R {
    try {
      return this.db.transaction(() => {
        const result = work();
        if (result instanceof Promise) {
          throw new Error('A transaction cannot wait: do the asynchronous part before it.');
        }
        return result;
      })();
    } catch (error) {
      this.forgetRolledBackTables();
      throw error;
    }
  }

  /** A small setting kept with the data (the service clock's offset, for example). */
  meta(key: string): string | undefined;
  meta(key: string, value: string): void;
  meta(key: string, value?: string): string | undefined {
    if (value === undefined) {
      return this.db
        .prepare<[string], { value: string }>('SELECT value FROM meta WHERE key = ?')
        .get(key)?.value;
    }
    this.db
      .prepare(
        'INSERT INTO meta (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value',
      )
      .run(key, value);
    return undefined;
  }

  /** The collection of this name; its options (indexes) are set by the first call that gives them. */
  collection<T extends StoredRecord>(name: string, options?: CollectionOptions<T>): Collection<T> {
    let existing = this.collections.get(name);
    if (!existing) {
      existing = this.makeCollection(name);
      this.collections.set(name, existing);
    }
    if (options && !this.indexed.has(name)) {
      this.indexed.add(name);
      if (this.db.inTransaction) this.createdInTransaction.add(name);
      this.applyOptions(name, options as CollectionOptions<StoredRecord>);
    }
    return existing as unknown as Collection<T>;
  }

  /**
   * A number that grows whenever the collection is written (or the store reset), so data derived
   * from it (a search index) knows when to build again. Counts writes that were rolled back too.
   */
  version(name: string): number {
    return Math.max(this.lastWrites.get(name) ?? 0, this.lastReset);
  }

  /** Removes every record of every collection, every blob and every setting. */
  reset(): void {
    this.lastReset = ++this.writeSerial;
    this.transaction(() => {
      for (const table of this.tableNames()) this.db.exec(`DELETE FROM ${quote(table)}`);
      this.db.exec('DELETE FROM blobs; DELETE FROM meta;');
    });
  }

  close(): void {
    if (this.db.open) this.db.close();
  }

  private tableNames(): string[] {
    return this.db
      .prepare<[], { name: string }>(
        `SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '${TABLE_PREFIX}%'`,
      )
      .all()
      .map((row) => row.name);
  }

  /** A table made inside a transaction that failed is gone again; so is what was made for it. */
  private forgetRolledBackTables(): void {
    for (const name of this.createdInTransaction) {
      // Indexes made in the transaction are gone too; making them again is harmless.
      this.indexed.delete(name);
      if (this.tableExists(TABLE_PREFIX + name)) continue;
      this.collections.delete(name);
      this.nocaseFields.delete(name);
    }
    if (!this.db.inTransaction) this.createdInTransaction.clear();
  }

  private tableExists(table: string): boolean {
    return (
      this.db
        .prepare(`SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?`)
        .get(table) !== undefined
    );
  }

  private ensureTable(name: string): string {
    const table = TABLE_PREFIX + checkName('collection', name);
    if (this.db.inTransaction && !this.tableExists(table)) this.createdInTransaction.add(name);
    this.db.exec(
      `CREATE TABLE IF NOT EXISTS ${quote(table)} (id TEXT PRIMARY KEY NOT NULL, data TEXT NOT NULL)`,
    );
    return table;
  }

  /** Files written before collections had tables of their own kept every record in one table. */
  private migrateSharedTable(): void {
    const legacy = this.db
      .prepare(`SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'records'`)
      .get();
    if (!legacy) return;
    this.transaction(() => {
      const rows = this.db
        .prepare<[], { collection: string; id: string; data: string }>(
          'SELECT collection, id, data FROM records',
        )
        .all();
      for (const row of rows) {
        const table = this.ensureTable(row.collection);
        this.db
          .prepare(`INSERT OR REPLACE INTO ${quote(table)} (id, data) VALUES (?, ?)`)
          .run(row.id, row.data);
      }
      this.db.exec('DROP TABLE records');
    });
  }

  private indexExpression(fieldName: string, nocase: Set<string>): string {
    return nocase.has(fieldName) ? `${extract(fieldName)} COLLATE NOCASE` : extract(fieldName);
  }

  private nocaseOf(name: string): Set<string> {
    let fields = this.nocaseFields.get(name);
    if (!fields) {
      fields = new Set();
      this.nocaseFields.set(name, fields);
    }
    return fields;
  }

  private applyOptions(name: string, options: CollectionOptions<StoredRecord>): void {
    const table = TABLE_PREFIX + name;
    const nocase = this.nocaseOf(name);
    for (const fieldName of options.nocase ?? []) nocase.add(fieldName);
    for (const fields of options.indexes ?? []) {
      const index = `i_${name}__${fields.join('__')}`;
      const columns = fields.map((fieldName) => this.indexExpression(fieldName, nocase)).join(', ');
      this.db.exec(`CREATE INDEX IF NOT EXISTS ${quote(index)} ON ${quote(table)} (${columns})`);
    }
    for (const unique of options.unique ?? []) {
      const index = `u_${name}__${unique.fields.join('__')}`;
      const columns = unique.fields
        .map((fieldName) => this.indexExpression(fieldName, nocase))
        .join(', ');
      this.db.exec(
        `CREATE UNIQUE INDEX IF NOT EXISTS ${quote(index)} ON ${quote(table)} (${columns})`,
      );
      this.uniqueMessages.set(index, unique.message);
    }
  }

  private makeCollection(name: string): Collection<StoredRecord> {
    const table = quote(this.ensureTable(name));
    const nocase = this.nocaseOf(name);
    const db = this.db;
    const written = (): void => {
      this.lastWrites.set(name, ++this.writeSerial);
    };

    const selectOne = db.prepare<[string], { data: string }>(
      `SELECT data FROM ${table} WHERE id = ?`,
    );
    const insertRow = db.prepare(`INSERT INTO ${table} (id, data) VALUES (?, ?)`);
    const upsertRow = db.prepare(
      `INSERT INTO ${table} (id, data) VALUES (?, ?) ON CONFLICT (id) DO UPDATE SET data = excluded.data`,
    );
    const deleteRow = db.prepare(`DELETE FROM ${table} WHERE id = ?`);
    const statements = new Map<string, Database.Statement>();
    const prepared = (sql: string): Database.Statement => {
      let statement = statements.get(sql);
      if (!statement) {
        statement = db.prepare(sql);
        statements.set(sql, statement);
      }
      return statement;
    };
    const pluckedStatements = new Map<string, Database.Statement>();
    const plucked = (sql: string): Database.Statement => {
      let statement = pluckedStatements.get(sql);
      if (!statement) {
        statement = db.prepare(sql).pluck();
        pluckedStatements.set(sql, statement);
      }
      return statement;
    };
    const parse = (row: { data: string } | undefined): StoredRecord | undefined =>
      row ? (JSON.parse(row.data) as StoredRecord) : undefined;

    const write = (run: () => void): void => {
      try {
        run();
      } catch (error) {
        const code = (error as { code?: string }).code;
        if (code === 'SQLITE_CONSTRAINT_UNIQUE') {
          const index = /index '([^']+)'/.exec((error as Error).message)?.[1] ?? '';
          throw conflict(this.uniqueMessages.get(index) ?? 'Such a record already exists.');
        }
        if (code === 'SQLITE_CONSTRAINT_PRIMARYKEY') {
          throw new Error(`A record with this id already exists in ${name}.`, { cause: error });
        }
        throw error;
      }
    };

    const compile = (
      filter: Filter<StoredRecord>,
      queryOptions: QueryOptions<StoredRecord> = {},
    ): { where: string; order: string; params: (string | number | bigint | Buffer | null)[] } => {
      const clauses: string[] = [];
      const params: (string | number | bigint | Buffer | null)[] = [];
      for (const [fieldName, condition] of Object.entries(filter as Record<string, unknown>)) {
        if (condition === undefined) continue;
        const column = extract(fieldName);
        const collate = nocase.has(fieldName) ? ' COLLATE NOCASE' : '';
        if (condition === null) {
          clauses.push(`${column} IS NULL`);
        } else if (isOperator(condition)) {
          if ('in' in condition) {
            const values = condition.in as Scalar[];
            if (values.length === 0) {
              clauses.push('0');
              continue;
            }
            clauses.push(`${column} IN (${values.map(() => '?').join(', ')})${collate}`);
            params.push(...values.map(bindable));
          }
          if ('ne' in condition) {
            clauses.push(
              condition.ne === null ? `${column} IS NOT NULL` : `${column} IS NOT ?${collate}`,
            );
            if (condition.ne !== null) params.push(bindable(condition.ne));
          }
          for (const [operator, sql] of Object.entries(COMPARISONS)) {
            if (condition[operator] === undefined) continue;
            clauses.push(`${column} ${sql} ?${collate}`);
            params.push(bindable(condition[operator]));
          }
        } else {
          clauses.push(`${column} = ?${collate}`);
          params.push(bindable(condition));
        }
      }
      const orders = (queryOptions.orderBy ?? []).map((entry) => {
        const [fieldName, direction] = Array.isArray(entry) ? entry : [entry, 'asc'];
        return `${extract(fieldName)}${nocase.has(fieldName) ? ' COLLATE NOCASE' : ''} ${direction === 'desc' ? 'DESC' : 'ASC'}`;
      });
      orders.push('rowid ASC');
      return {
        where: clauses.length ? `WHERE ${clauses.join(' AND ')}` : '',
        order: `ORDER BY ${orders.join(', ')}`,
        params,
      };
    };

    const rows = (
      filter: Filter<StoredRecord>,
      queryOptions: QueryOptions<StoredRecord> = {},
    ): string[] => {
      const query = compile(filter, queryOptions);
      let sql = `SELECT data FROM ${table} ${query.where} ${query.order}`;
      const params = [...query.params];
      if (queryOptions.limit !== undefined || queryOptions.offset !== undefined) {
        sql += ' LIMIT ? OFFSET ?';
        params.push(queryOptions.limit ?? -1, queryOptions.offset ?? 0);
      }
      return plucked(sql).all(...params) as string[];
    };
    const where = (
      filter: Filter<StoredRecord>,
      queryOptions: QueryOptions<StoredRecord> = {},
    ): StoredRecord[] => rows(filter, queryOptions).map((data) => JSON.parse(data) as StoredRecord);
    const countWhere = (filter: Filter<StoredRecord>): number => {
      const query = compile(filter);
      const row = prepared(`SELECT COUNT(*) AS n FROM ${table} ${query.where}`).get(
        ...query.params,
      ) as { n: number };
      return row.n;
    };
    const scan = (): StoredRecord[] => where({});
    const get = (id: string): StoredRecord | undefined => parse(selectOne.get(id));
    const put = (record: StoredRecord): StoredRecord => {
      const text = JSON.stringify(record);
      write(() => upsertRow.run(record.id, text));
      written();
      return JSON.parse(text) as StoredRecord;
    };

    return {
      get,
      require: (id, missingMessage) => {
        const found = get(id);
        if (!found) throw notFound(missingMessage);
        return found;
      },
      all: (queryOptions) => where({}, queryOptions),
      where,
      first: (filter, queryOptions) => where(filter, { ...queryOptions, limit: 1 })[0],
      whereJson: (filter, queryOptions) => `[${rows(filter, queryOptions).join(',')}]`,
      page: (filter, paging) => {
        const total = countWhere(filter);
        const items = where(filter, {
          ...(paging.orderBy ? { orderBy: paging.orderBy } : {}),
          limit: paging.perPage,
          offset: (paging.page - 1) * paging.perPage,
        });
        return {
          items,
          total,
          page: paging.page,
          per_page: paging.perPage,
          total_pages: Math.ceil(total / paging.perPage),
        };
      },
      slice: (filter, paging) => {
        const total = countWhere(filter);
        const items = where(filter, {
          ...(paging.orderBy ? { orderBy: paging.orderBy } : {}),
          limit: paging.limit,
          offset: paging.offset,
        });
        return {
          items,
          total,
          offset: paging.offset,
          limit: paging.limit,
          has_more: paging.offset + items.length < total,
        };
      },
      find: (predicate) => scan().filter(predicate),
      findOne: (predicate) => scan().find(predicate),
      insert: (record) => {
        const text = JSON.stringify(record);
        write(() => insertRow.run(record.id, text));
        written();
        return JSON.parse(text) as StoredRecord;
      },
      put,
      update: (id, patch) => {
        const current = get(id);
        if (!current) throw notFound(`No record ${id} exists.`);
        return put({ ...current, ...patch, id });
      },
      delete: (id) => {
        written();
        return deleteRow.run(id).changes > 0;
      },
      deleteWhere: (condition) => {
        written();
        if (typeof condition !== 'function') {
          const query = compile(condition);
          return prepared(`DELETE FROM ${table} ${query.where}`).run(...query.params).changes;
        }
        return this.transaction(() => {
          let removed = 0;
          for (const record of scan()) {
            if (condition(record)) removed += deleteRow.run(record.id).changes;
          }
          return removed;
        });
      },
      count: (condition) => {
        if (condition === undefined) return countWhere({});
        if (typeof condition !== 'function') return countWhere(condition);
        return scan().filter(condition).length;
      },
    };
  }
}
