import type { Collection, Store } from './store.ts';

export interface UserRecord {
  id: string;
  username: string;
  display_name: string;
  email: string;
  avatar_url: string | null;
  status_text: string | null;
  is_platform_admin: boolean;
  /** Set once the owner proved the e-mail address (verification or password reset). */
  verified: boolean;
  password_hash: string;
  created_at: string;
}

export type PublicUser = Omit<UserRecord, 'password_hash' | 'verified'>;

export const USERS = 'users';

/** The accounts: usernames and e-mail addresses are unique without regard to case. */
export function userRecords(store: Store): Collection<UserRecord> {
  return store.collection<UserRecord>(USERS, {
    nocase: ['username', 'email'],
    unique: [
      { fields: ['username'], message: 'This username is already taken.' },
      { fields: ['email'], message: 'An account with this e-mail address already exists.' },
    ],
  });
}

export function publicUser(user: UserRecord): PublicUser {
  return {
    id: user.id,
    username: user.username,
    display_name: user.display_name,
    email: user.email,
    avatar_url: user.avatar_url,
    status_text: user.status_text,
    is_platform_admin: user.is_platform_admin,
    created_at: user.created_at,
  };
}

export const sameText = (a: string, b: string): boolean => a.toLowerCase() === b.toLowerCase();
