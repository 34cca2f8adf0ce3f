import Database from 'better-sqlite3';
import { randomUUID } from 'node:crypto';
import { notFound } from './errors.ts';

export interface StoredRecord {
  id: string;
}

/** One named set of records. Records go in and come out as copies, so callers never share state. */
export interface Collection<T extends StoredRecord> {
  get(id: string): T | undefined;
  /** Like get, but a missing record is a 404 with the given sentence. */
  require(id: string, missingMessage: string): T;
  all(): T[];
  find(predicate: (record: T) => boolean): T[];
  findOne(predicate: (record: T) => boolean): T | undefined;
  insert(record: T): T;
  /** Inserts or replaces. */
  put(record: T): T;
  update(id: string, patch: Partial<T>): T;
  delete(id: string): boolean;
  deleteWhere(predicate: (record: T) => boolean): number;
  count(predicate?: (record: T) => boolean): number;
}

/** Binary payloads (uploaded media) kept apart from the JSON records. */
export interface BlobStore {
  put(id: string, bytes: Buffer): void;
  get(id: string): Buffer | undefined;
  delete(id: string): void;
}

interface Persistence {
  load(): Iterable<{ collection: string; id: string; data: string }>;
  write(collection: string, id: string, data: string): void;
  remove(collection: string, id: string): void;
  clear(): void;
  blobs: BlobStore & { clear(): void };
  close(): void;
}

const clone = <T>(value: T): T => structuredClone(value);

/**
 * The shared store of every area. Records live in memory; with a database file every write
 * also goes to SQLite, and the file is loaded back on start, so data survives restarts.
 */
export class Store {
  private readonly data = new Map<string, Map<string, StoredRecord>>();
  private readonly collections = new Map<string, Collection<StoredRecord>>();
  readonly blobs: BlobStore;
  private readonly persistence: Persistence | undefined;
  private readonly memoryBlobs = new Map<string, Buffer>();

  private constructor(persistence?: Persistence) {
    this.persistence = persistence;
    if (persistence) {
      for (const row of persistence.load()) {
        this.table(row.collection).set(row.id, JSON.parse(row.data) as StoredRecord);
      }
      this.blobs = persistence.blobs;
    } else {
      const blobs = this.memoryBlobs;
      this.blobs = {
        put: (id, bytes) => void blobs.set(id, Buffer.from(bytes)),
        get: (id) => blobs.get(id),
        delete: (id) => void blobs.delete(id),
      };
    }
  }

  static inMemory(): Store {
    return new Store();
  }

  static sqlite(file: string): Store {
    return new Store(openSqlite(file));
  }

  get isEmpty(): boolean {
    for (const table of this.data.values()) if (table.size > 0) return false;
    return true;
  }

  newId(): string {
    return randomUUID();
  }

  collection<T extends StoredRecord>(name: string): Collection<T> {
    let existing = this.collections.get(name);
    if (!existing) {
      existing = this.makeCollection(name);
      this.collections.set(name, existing);
    }
    return existing as unknown as Collection<T>;
  }

  /** Removes every record of every collection, and every blob. */
  reset(): void {
    this.data.clear();
    this.memoryBlobs.clear();
    this.persistence?.clear();
    this.persistence?.blobs.clear();
  }

  close(): void {
    this.persistence?.close();
  }

  private table(name: string): Map<string, StoredRecord> {
    let table = this.data.get(name);
    if (!table) {
      table = new Map();
      this.data.set(name, table);
    }
    return table;
  }

  private makeCollection(name: string): Collection<StoredRecord> {
    const table = (): Map<string, StoredRecord> => this.table(name);
    const persist = (record: StoredRecord): void =>
      this.persistence?.write(name, record.id, JSON.stringify(record));
    const remove = (id: string): void => this.persistence?.remove(name, id);
    const rows = (): StoredRecord[] => [...table().values()];
    const get = (id: string): StoredRecord | undefined => {
      const found = table().get(id);
      return found ? clone(found) : undefined;
    };
    const put = (record: StoredRecord): StoredRecord => {
      const copy = clone(record);
      table().set(copy.id, copy);
      persist(copy);
      return clone(copy);
    };
    return {
      get,
      require: (id, missingMessage) => {
        const found = get(id);
        if (!found) throw notFound(missingMessage);
        return found;
      },
      all: () => rows().map(clone),
      find: (predicate) => rows().filter(predicate).map(clone),
      findOne: (predicate) => {
        const found = rows().find(predicate);
        return found ? clone(found) : undefined;
      },
      insert: (record) => {
        if (table().has(record.id)) {
          throw new Error(`A record with id ${record.id} already exists in ${name}.`);
        }
        return put(record);
      },
      put,
      update: (id, patch) => {
        const current = table().get(id);
        if (!current) throw notFound(`No record ${id} exists.`);
        const next = { ...current, ...clone(patch), id };
        table().set(id, next);
        persist(next);
        return clone(next);
      },
      delete: (id) => {
        const removed = table().delete(id);
        if (removed) remove(id);
        return removed;
      },
      deleteWhere: (predicate) => {
        let removed = 0;
        for (const record of rows()) {
          if (!predicate(record)) continue;
          table().delete(record.id);
          remove(record.id);
          removed += 1;
        }
        return removed;
      },
      count: (predicate) => (predicate ? rows().filter(predicate).length : table().size),
    };
  }
}

function openSqlite(file: string): Persistence {
  const db = new Database(file);
  db.pragma('journal_mode = WAL');
  db.exec(`
    CREATE TABLE IF NOT EXISTS records (
      collection TEXT NOT NULL,
      id TEXT NOT NULL,
      data TEXT NOT NULL,
      PRIMARY KEY (collection, id)
    );
    CREATE TABLE IF NOT EXISTS blobs (id TEXT PRIMARY KEY, bytes BLOB NOT NULL);
  `);
  const upsert = db.prepare(
    'INSERT INTO records (collection, id, data) VALUES (?, ?, ?) ON CONFLICT (collection, id) DO UPDATE SET data = excluded.data',
  );
  const removeRow = db.prepare('DELETE FROM records WHERE collection = ? AND id = ?');
  const putBlob = db.prepare(
    'INSERT INTO blobs (id, bytes) VALUES (?, ?) ON CONFLICT (id) DO UPDATE SET bytes = excluded.bytes',
  );
  const getBlob = db.prepare<[string], { bytes: Buffer }>('SELECT bytes FROM blobs WHERE id = ?');
  const removeBlob = db.prepare('DELETE FROM blobs WHERE id = ?');
  return {
    load: () =>
      db
        .prepare<[], { collection: string; id: string; data: string }>(
          'SELECT collection, id, data FROM records',
        )
        .all(),
    write: (collection, id, data) => void upsert.run(collection, id, data),
    remove: (collection, id) => void removeRow.run(collection, id),
    clear: () => void db.exec('DELETE FROM records'),
    blobs: {
      put: (id, bytes) => void putBlob.run(id, bytes),
      get: (id) => getBlob.get(id)?.bytes,
      delete: (id) => void removeBlob.run(id),
      clear: () => void db.exec('DELETE FROM blobs'),
    },
    close: () => db.close(),
  };
}
