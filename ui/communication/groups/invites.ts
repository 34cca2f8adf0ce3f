import { realtime } from '../../core/realtime/channel';
import { eventFields, type RealtimeDispatcher } from '../../core/realtime/dispatcher';
import type { RealtimeEvent } from '../../core/realtime/realtimeChannel';
import { createStore, type Store } from '../../core/store/createStore';
import { chatActions, NOT_CONNECTED } from '../chat/actions';

/** How long an answered invitation stays on screen. */
export const ANSWERED_CARD_MS = 2000;

export interface GroupInvite {
  conversationId: string;
  groupName: string;
  inviterName: string;
  memberCount: number;
  /** "open" until answered; the answer shows until the card goes. */
  state: 'open' | 'joined' | 'declined';
  /** Why the last answer did not leave (the channel was down). */
  error: string | null;
}

export interface InvitesState {
  invites: GroupInvite[];
}

interface InviteDependencies {
  send: (message: RealtimeEvent) => boolean;
  reloadConversations: () => unknown;
}

const text = (value: unknown): string | null => (typeof value === 'string' ? value : null);

/** The invitation an event describes, or null when a field is missing. */
export function readInvite(fields: Record<string, unknown>): GroupInvite | null {
  const conversationId = text(fields.conversation_id);
  const groupName = text(fields.conversation_name);
  const inviter = fields.invited_by;
  const memberCount = fields.member_count;
  if (conversationId === null || conversationId === '' || groupName === null) return null;
  if (typeof inviter !== 'object' || inviter === null) return null;
  if (typeof memberCount !== 'number' || !Number.isFinite(memberCount)) return null;
  const { display_name: displayName, username } = inviter as Record<string, unknown>;
  return {
    conversationId,
    groupName: groupName.trim() === '' ? 'Group' : groupName,
    inviterName: text(displayName) || text(username) || 'Someone',
    memberCount,
    state: 'open',
    error: null,
  };
}

/**
 * The group invitations shown to the user, in memory only: events add them, answering sends the
 * answer on the realtime channel and the card goes a moment later.
 */
export function createInvites(deps: InviteDependencies) {
  const store: Store<InvitesState> = createStore<InvitesState>(() => ({ invites: [] }));
  const timers = new Map<string, ReturnType<typeof setTimeout>>();

  const change = (conversationId: string, changes: Partial<GroupInvite>) => {
    store.setState((state) => ({
      invites: state.invites.map((invite) =>
        invite.conversationId === conversationId ? { ...invite, ...changes } : invite,
      ),
    }));
  };

  const answer = (conversationId: string, accept: boolean): void => {
    const invite = store.getState().invites.find((held) => held.conversationId === conversationId);
    if (invite?.state !== 'open') return;
    const sent = deps.send({
      type: accept ? 'accept_group_invite' : 'decline_group_invite',
      payload: { conversation_id: conversationId },
    });
    if (!sent) {
      change(conversationId, { error: NOT_CONNECTED });
      return;
    }
    change(conversationId, { state: accept ? 'joined' : 'declined', error: null });
    timers.set(
      conversationId,
      setTimeout(() => {
        timers.delete(conversationId);
        store.setState((state) => ({
          invites: state.invites.filter((held) => held.conversationId !== conversationId),
        }));
        void deps.reloadConversations();
      }, ANSWERED_CARD_MS),
    );
  };

  /** Adds an invitation unless one for the same group shows already. */
  const add = (invite: GroupInvite): void => {
    const held = store.getState().invites;
    if (held.some((shown) => shown.conversationId === invite.conversationId)) return;
    store.setState({ invites: [...held, invite] });
  };

  return {
    store,
    add,

    accept: (conversationId: string) => {
      answer(conversationId, true);
    },
    decline: (conversationId: string) => {
      answer(conversationId, false);
    },

    /** Listens for invitations; the returned function stops, and forgets every card. */
    listen(dispatcher: RealtimeDispatcher): () => void {
      const stops = [
        dispatcher.register('group_invite', (event) => {
          const invite = readInvite(eventFields(event));
          if (invite !== null) add(invite);
        }),
        // Someone joined or turned the invitation down: the member lists change either way.
        dispatcher.register('group_invite_accepted', () => {
          void deps.reloadConversations();
        }),
        dispatcher.register('group_invite_declined', () => {
          void deps.reloadConversations();
        }),
      ];
      return () => {
        for (const stop of stops) stop();
        for (const timer of timers.values()) clearTimeout(timer);
        timers.clear();
        store.setState({ invites: [] });
      };
    },
  };
}

export type Invites = ReturnType<typeof createInvites>;

/** The window's invitations. */
export const groupInvites = createInvites({
  send: (message) => realtime.send(message),
  reloadConversations: () => chatActions.reloadConversations(),
});
