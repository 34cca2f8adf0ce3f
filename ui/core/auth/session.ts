import { deviceIdKey, readStored, removeStored, sessionKey, writeStored } from '../storage';

/** What a window keeps of its session between runs. */
export interface SessionRecord {
  token: string;
  userId: string;
  username: string;
  deviceId: string;
}

/** Parses a session record; anything that is not one (broken JSON, missing token) is null. */
export function parseSessionRecord(text: string | null): SessionRecord | null {
  if (text === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null) return null;
  const record = value as Partial<Record<keyof SessionRecord, unknown>>;
  if (typeof record.token !== 'string' || record.token === '') return null;
  if (typeof record.userId !== 'string' || typeof record.username !== 'string') return null;
  return {
    token: record.token,
    userId: record.userId,
    username: record.username,
    deviceId: typeof record.deviceId === 'string' ? record.deviceId : '',
  };
}

export function readSession(): SessionRecord | null {
  return parseSessionRecord(readStored(sessionKey()));
}

export function writeSession(record: SessionRecord): void {
  writeStored(sessionKey(), JSON.stringify(record));
}

export function removeSession(): void {
  removeStored(sessionKey());
}

/** This window's device id, created (a random UUID) the first time a sign-in needs it. */
export function getOrCreateDeviceId(): string {
  const stored = readStored(deviceIdKey());
  if (stored !== null && stored !== '') return stored;
  const created = crypto.randomUUID();
  writeStored(deviceIdKey(), created);
  return created;
}
