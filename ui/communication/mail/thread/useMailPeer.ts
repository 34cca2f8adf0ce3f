import { useEffect, useState } from 'react';
import { authStore } from '../../../core/auth/authStore';
import { useStoreValue } from '../../../core/store/createStore';
import { chatApi, chatStore, type ChatUser } from '../../chat';
import { getBulkPresence } from '../../presence/presenceApi';

type MailUser = ChatUser & { email?: string | null };

/** The Velmora user an address belongs to, from a user search for that address. */
export function userForAddress(found: MailUser[], address: string): MailUser | null {
  const wanted = address.trim().toLowerCase();
  const exact = found.find((user) => user.email?.trim().toLowerCase() === wanted);
  if (exact !== undefined) return exact;
  // Records without an address: only a single answer is taken as that person.
  const only = found.length === 1 ? found[0] : undefined;
  return only !== undefined && only.email === undefined ? only : null;
}

export interface MailPeer {
  user: ChatUser;
  presence: string | undefined;
}

/**
 * The colleague behind a mail address, when they use Velmora and are not the signed-in user,
 * with their presence (asked once, then kept current by presence events).
 */
export function useMailPeer(address: string | undefined): MailPeer | null {
  const myId = useStoreValue(authStore, (state) => state.userId);
  const [found, setFound] = useState<{ address: string; user: ChatUser | null; status?: string }>({
    address: '',
    user: null,
  });
  const live = useStoreValue(chatStore, (state) =>
    found.user === null ? undefined : state.presence[found.user.id],
  );
  useEffect(() => {
    if (address === undefined || address.trim() === '') return;
    const run = { current: true };
    void (async () => {
      try {
        const users = (await chatApi().searchUsers(address)) as MailUser[];
        const user = userForAddress(users, address);
        if (user === null || user.id === myId) {
          if (run.current) setFound({ address, user: null });
          return;
        }
        const [entry] = await getBulkPresence([user.id]);
        if (run.current) setFound({ address, user, status: entry?.status });
      } catch (error) {
        console.warn('[Mail] user lookup failed:', error);
        if (run.current) setFound({ address, user: null });
      }
    })();
    return () => {
      run.current = false;
    };
  }, [address, myId]);
  if (found.user === null || found.address !== address) return null;
  return { user: found.user, presence: live ?? found.status };
}
