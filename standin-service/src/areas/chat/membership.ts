import type { ServiceContext } from '../../core/context.ts';
import { badRequest, conflict, forbidden, notFound } from '../../core/errors.ts';
import { publicUser, userRecords, type PublicUser } from '../../core/users.ts';
import { postSystemMessage } from './messaging.ts';
import {
  conversations,
  favorites,
  memberIdsOf,
  participantId,
  participants,
  requireParticipant,
  type ConversationRecord,
  type ConversationType,
  type MemberRole,
  type ParticipantRecord,
} from './records.ts';

// Who is in a conversation: making one, and the group's managers (its owner and admins) renaming
// it, inviting people, giving and taking the admin role and removing members. An invited member
// sees the group in their list and joins or declines on the realtime channel.

declare module '../../core/realtime.ts' {
  interface RealtimeEvents {
    group_invite: {
      conversation_id: string;
      conversation_name: string;
      invited_by: PublicUser | null;
      member_count: number;
    };
    group_invite_accepted: { conversation_id: string; user_id: string };
    group_invite_declined: { conversation_id: string; user_id: string };
  }
}

export interface NewMember {
  userId: string;
  role?: MemberRole;
  status?: ParticipantRecord['status'];
  invitedBy?: string | null;
}

/**
 * Stores a conversation and its members as given (no checks: callers validate). For a direct
 * conversation the members are its two users.
 */
export function insertConversation(
  ctx: ServiceContext,
  input: {
    type: Exclude<ConversationType, 'notification'>;
    name: string | null;
    createdBy: string;
    members: readonly NewMember[];
    at?: string;
  },
): ConversationRecord {
  return ctx.store.transaction(() => {
    const at = input.at ?? ctx.clock.iso();
    const conversation = conversations(ctx).insert({
      id: ctx.store.newId(),
      conversation_type: input.type,
      name: input.type === 'group' ? input.name : null,
      avatar_url: null,
      direct_key:
        input.type === 'direct'
          ? input.members
              .map((member) => member.userId)
              .sort()
              .join(':')
          : null,
      last_index: 0,
      created_by: input.createdBy,
      created_at: at,
      updated_at: at,
    });
    for (const member of input.members) {
      participants(ctx).insert({
        id: participantId(conversation.id, member.userId),
        conversation_id: conversation.id,
        user_id: member.userId,
        role: member.role ?? 'member',
        status: member.status ?? 'accepted',
        invited_by: member.invitedBy ?? null,
        joined_at: at,
        read_up_to: 0,
        read_at: null,
        delivered_up_to: 0,
      });
    }
    return conversation;
  });
}

export const directKey = (a: string, b: string): string => [a, b].sort().join(':');

/**
 * A new conversation of the caller with the named users; a direct one is found again when it
 * exists. The members of a new group are in it at once, and its creator owns it.
 */
export function createConversation(
  ctx: ServiceContext,
  creatorId: string,
  body: { conversation_type: 'direct' | 'group'; member_ids: string[]; name?: string | undefined },
): { conversation: ConversationRecord; created: boolean } {
  const others = [...new Set(body.member_ids)].filter((id) => id !== creatorId);
  const users = userRecords(ctx.store);
  const unknown = others.filter((id) => !users.get(id));
  if (unknown.length > 0) throw badRequest(`No user has the id ${unknown.join(', ')}.`);
  if (body.conversation_type === 'direct' && others.length !== 1) {
    throw badRequest('A direct conversation is with exactly one other user.');
  }
  return ctx.store.transaction(() => {
    if (body.conversation_type === 'direct') {
      const existing = conversations(ctx).first({
        direct_key: directKey(creatorId, others[0] ?? ''),
      });
      if (existing) return { conversation: existing, created: false };
    }
    const isGroup = body.conversation_type === 'group';
    const conversation = insertConversation(ctx, {
      type: body.conversation_type,
      name: isGroup ? body.name || null : null,
      createdBy: creatorId,
      members: [creatorId, ...others].map((userId) => ({
        userId,
        role: isGroup && userId === creatorId ? 'owner' : 'member',
      })),
    });
    return { conversation, created: true };
  });
}

const MANAGERS: ReadonlySet<MemberRole> = new Set(['owner', 'admin']);

/** The group, when the caller is one of its managers: 404, 403 (outsider or plain member), 400 (not a group). */
function requireManager(
  ctx: ServiceContext,
  conversationId: string,
  userId: string,
): ConversationRecord {
  const { conversation, participant } = requireParticipant(ctx, conversationId, userId);
  if (conversation.conversation_type !== 'group') {
    throw badRequest('Only group conversations have members to manage.');
  }
  if (!MANAGERS.has(participant.role)) {
    throw forbidden("Only the group's owner and admins can change the group.");
  }
  return conversation;
}

/** A member of the group other than a declined one: 404 otherwise. */
function requireMember(
  ctx: ServiceContext,
  conversationId: string,
  userId: string,
): ParticipantRecord {
  const member = participants(ctx).get(participantId(conversationId, userId));
  if (!member || member.status === 'declined') {
    throw notFound('This user is not a member of the group.');
  }
  return member;
}

/** What a group is called in an invitation: its name, else its members' names. */
function groupName(ctx: ServiceContext, conversation: ConversationRecord): string {
  if (conversation.name) return conversation.name;
  const users = userRecords(ctx.store);
  return memberIdsOf(ctx, conversation.id)
    .map((id) => users.get(id)?.display_name)
    .filter(Boolean)
    .join(', ');
}

function displayName(ctx: ServiceContext, userId: string): string {
  const user = userRecords(ctx.store).get(userId);
  return user?.display_name || user?.username || 'Someone';
}

export function updateGroup(
  ctx: ServiceContext,
  userId: string,
  conversationId: string,
  patch: { name?: string | undefined; avatar_url?: string | null | undefined },
): ConversationRecord {
  requireManager(ctx, conversationId, userId);
  const changes: Partial<ConversationRecord> = { updated_at: ctx.clock.iso() };
  if (patch.name !== undefined) changes.name = patch.name;
  if (patch.avatar_url !== undefined) changes.avatar_url = patch.avatar_url || null;
  return conversations(ctx).update(conversationId, changes);
}

/** Invites a user into the group; they join once they accept. */
export function inviteMember(
  ctx: ServiceContext,
  userId: string,
  conversationId: string,
  inviteeId: string,
): ParticipantRecord {
  const { conversation, invitation } = ctx.store.transaction(() => {
    const group = requireManager(ctx, conversationId, userId);
    if (!userRecords(ctx.store).get(inviteeId)) throw notFound('No user has this id.');
    const id = participantId(conversationId, inviteeId);
    const existing = participants(ctx).get(id);
    if (existing?.status === 'accepted') throw conflict('This user is already a member.');
    if (existing?.status === 'invited') throw conflict('This user is already invited.');
    // Someone who declined earlier may be invited again.
    const record: ParticipantRecord = {
      id,
      conversation_id: conversationId,
      user_id: inviteeId,
      role: 'member',
      status: 'invited',
      invited_by: userId,
      joined_at: ctx.clock.iso(),
      read_up_to: 0,
      read_at: null,
      delivered_up_to: 0,
    };
    return { conversation: group, invitation: participants(ctx).put(record) };
  });
  const inviter = userRecords(ctx.store).get(userId);
  ctx.hub.emit(inviteeId, 'group_invite', {
    conversation_id: conversationId,
    conversation_name: groupName(ctx, conversation),
    invited_by: inviter ? publicUser(inviter) : null,
    member_count: memberIdsOf(ctx, conversationId).length,
  });
  return invitation;
}

export function changeRole(
  ctx: ServiceContext,
  userId: string,
  conversationId: string,
  targetId: string,
  role: 'admin' | 'member',
): void {
  requireManager(ctx, conversationId, userId);
  const target = requireMember(ctx, conversationId, targetId);
  if (target.role === 'owner') throw forbidden("The owner's role cannot be changed.");
  if (targetId === userId) throw forbidden('You cannot change your own role.');
  if (target.role !== role) participants(ctx).update(target.id, { role });
}

/** Removes a member (or withdraws an invitation); any member but the owner may also leave. */
export function removeMember(
  ctx: ServiceContext,
  userId: string,
  conversationId: string,
  targetId: string,
): void {
  if (targetId === userId) {
    const { conversation, participant } = requireParticipant(ctx, conversationId, userId);
    if (conversation.conversation_type !== 'group') {
      throw badRequest('Only group conversations have members to manage.');
    }
    if (participant.role === 'owner') throw forbidden('The owner cannot leave the group.');
  } else {
    requireManager(ctx, conversationId, userId);
    const target = requireMember(ctx, conversationId, targetId);
    if (target.role === 'owner') throw forbidden('The owner cannot be removed from the group.');
  }
  ctx.store.transaction(() => {
    participants(ctx).delete(participantId(conversationId, targetId));
    favorites(ctx).delete(`${targetId}:${conversationId}`);
  });
}

/** The caller's pending invitation into this conversation. */
function requireInvitation(
  ctx: ServiceContext,
  userId: string,
  conversationId: unknown,
): ParticipantRecord {
  if (typeof conversationId !== 'string' || conversationId.trim() === '') {
    throw badRequest('"conversation_id" is required.');
  }
  const invitation = participants(ctx).get(participantId(conversationId.trim(), userId));
  if (invitation?.status !== 'invited') {
    throw notFound('You have no pending invitation to this conversation.');
  }
  return invitation;
}

export function acceptInvitation(ctx: ServiceContext, userId: string, conversationId: unknown) {
  const invitation = requireInvitation(ctx, userId, conversationId);
  participants(ctx).update(invitation.id, { status: 'accepted', joined_at: ctx.clock.iso() });
  const id = invitation.conversation_id;
  ctx.hub.emitToMany(memberIdsOf(ctx, id), 'group_invite_accepted', {
    conversation_id: id,
    user_id: userId,
  });
  postSystemMessage(ctx, id, userId, `${displayName(ctx, userId)} joined the group`);
}

export function declineInvitation(ctx: ServiceContext, userId: string, conversationId: unknown) {
  const invitation = requireInvitation(ctx, userId, conversationId);
  participants(ctx).update(invitation.id, { status: 'declined' });
  const told = [userId, ...(invitation.invited_by ? [invitation.invited_by] : [])];
  ctx.hub.emitToMany(told, 'group_invite_declined', {
    conversation_id: invitation.conversation_id,
    user_id: userId,
  });
}

/** The invitation answers clients send on their realtime channel. */
export function registerMembership(ctx: ServiceContext): void {
  const payloadOf = (payload: unknown): Record<string, unknown> =>
    payload && typeof payload === 'object' && !Array.isArray(payload)
      ? (payload as Record<string, unknown>)
      : {};
  ctx.hub.onClientMessage('accept_group_invite', (userId, message) =>
    acceptInvitation(ctx, userId, payloadOf(message.payload).conversation_id),
  );
  ctx.hub.onClientMessage('decline_group_invite', (userId, message) =>
    declineInvitation(ctx, userId, payloadOf(message.payload).conversation_id),
  );
}
