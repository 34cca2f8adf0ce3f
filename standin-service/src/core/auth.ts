import { createHash, randomBytes, randomInt, scrypt, timingSafeEqual } from 'node:crypto';
import type { Clock } from './clock.ts';
import type { Store } from './store.ts';
import { type UserRecord, userRecords } from './users.ts';

const SCRYPT_COST = 16384;
const KEY_LENGTH = 32;

function scryptAsync(password: string, salt: Buffer): Promise<Buffer> {
  return new Promise((resolve, reject) => {
    scrypt(password, salt, KEY_LENGTH, { N: SCRYPT_COST, r: 8, p: 1 }, (error, key) =>
      error ? reject(error) : resolve(key),
    );
  });
}

/** Salted scrypt hash in the form "scrypt$<salt>$<key>" (both base64). */
export async function hashPassword(password: string): Promise<string> {
  const salt = randomBytes(16);
  const key = await scryptAsync(password, salt);
  return `scrypt$${salt.toString('base64')}$${key.toString('base64')}`;
}

export async function verifyPassword(password: string, stored: string): Promise<boolean> {
  const [scheme, salt, key] = stored.split('$');
  if (scheme !== 'scrypt' || !salt || !key) return false;
  const expected = Buffer.from(key, 'base64');
  const actual = await scryptAsync(password, Buffer.from(salt, 'base64'));
  return actual.length === expected.length && timingSafeEqual(actual, expected);
}

export const sha256 = (text: string): string => createHash('sha256').update(text).digest('hex');

export function newSixDigitCode(): string {
  return randomInt(0, 1_000_000).toString().padStart(6, '0');
}

/** A session is stored under the hash of its token, so the store never holds a usable token. */
export interface SessionRecord {
  id: string;
  user_id: string;
  device_id: string | null;
  created_at: string;
  expires_at: string;
}

export const SESSIONS = 'sessions';

type RevokedListener = (sessionIds: Set<string>) => void;

export class TokenIssuer {
  private readonly revokedListeners: RevokedListener[] = [];

  constructor(
    private readonly store: Store,
    private readonly clock: Clock,
    private readonly ttlSeconds: () => number,
  ) {}

  private get sessions() {
    return this.store.collection<SessionRecord>(SESSIONS, { indexes: [['user_id']] });
  }

  /** Hears about sessions ended before their time, so what was opened with them can close. */
  onRevoked(listener: RevokedListener): void {
    this.revokedListeners.push(listener);
  }

  issue(userId: string, deviceId: string | null): { token: string; expires_at: string } {
    const token = randomBytes(32).toString('base64url');
    const now = this.clock.now();
    const expiresAt = new Date(now + this.ttlSeconds() * 1000).toISOString();
    this.sessions.insert({
      id: sha256(token),
      user_id: userId,
      device_id: deviceId,
      created_at: new Date(now).toISOString(),
      expires_at: expiresAt,
    });
    return { token, expires_at: expiresAt };
  }

  /** The user a token belongs to, or null when it is unknown or expired. */
  authenticate(
    token: string | undefined | null,
  ): { user: UserRecord; session: SessionRecord } | null {
    if (!token) return null;
    const session = this.sessions.get(sha256(token));
    if (!session) return null;
    if (Date.parse(session.expires_at) <= this.clock.now()) {
      this.sessions.delete(session.id);
      return null;
    }
    const user = userRecords(this.store).get(session.user_id);
    if (!user) return null;
    return { user, session };
  }

  /** Ends sessions at once: one user's, or everyone's when no user is given. */
  expire(userId?: string): number {
    const ended = this.sessions.where(userId === undefined ? {} : { user_id: userId });
    this.sessions.deleteWhere(userId === undefined ? {} : { user_id: userId });
    const ids = new Set(ended.map((session) => session.id));
    if (ids.size > 0) for (const listener of this.revokedListeners) listener(ids);
    return ids.size;
  }
}

export function bearerToken(header: string | undefined): string | null {
  if (!header) return null;
  const match = /^Bearer\s+(\S+)\s*$/i.exec(header);
  return match?.[1] ?? null;
}
