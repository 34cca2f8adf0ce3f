// The ways a call starts from the interface: a conversation's header, a person's menu, the
// "Start a Call" dialog and a scheduled meeting. Each one places a single call to one peer.
import type { ChatUser, Conversation } from '../chat/types';
import type { CallManager } from './callManager';
import type { CallType } from './callTypes';
import { callManager } from './windowCallManager';

type Starter = Pick<CallManager, 'startCall'>;

export const newCallId = (): string => crypto.randomUUID();

const isOnline = (presence: Record<string, string>, userId: string): boolean =>
  presence[userId] === 'online';

const displayName = (user: ChatUser | undefined): string => user?.display_name || 'User';

/** The other members of a conversation who are online now, in member order. */
export function onlineOthers(
  conversation: Conversation,
  myId: string | null,
  presence: Record<string, string>,
): string[] {
  return conversation.members
    .map((member) => member.user_id)
    .filter((userId) => userId !== myId && isOnline(presence, userId));
}

export interface CallAvailability {
  enabled: boolean;
  voiceTitle: string;
  videoTitle: string;
}

/** Whether a conversation's call buttons work now, and their tooltips. */
export function callAvailability(
  conversation: Conversation,
  myId: string | null,
  presence: Record<string, string>,
): CallAvailability {
  const online = onlineOthers(conversation, myId, presence).length;
  if (conversation.conversation_type === 'group') {
    if (online === 0) {
      return { enabled: false, voiceTitle: 'No members online', videoTitle: 'No members online' };
    }
    return {
      enabled: true,
      voiceTitle: `Group voice call (${String(online)} online)`,
      videoTitle: `Group video call (${String(online)} online)`,
    };
  }
  if (online === 0) {
    return { enabled: false, voiceTitle: 'User is offline', videoTitle: 'User is offline' };
  }
  return { enabled: true, voiceTitle: 'Voice call', videoTitle: 'Video call' };
}

/**
 * Calls from a conversation: the direct partner, or in a group the first member online, with the
 * offer marked as a call of the group. False when nobody to call is online.
 */
export function callConversation(
  conversation: Conversation,
  callType: CallType,
  context: {
    myId: string | null;
    presence: Record<string, string>;
    users: Record<string, ChatUser>;
  },
  manager: Starter = callManager,
): boolean {
  const peerId = onlineOthers(conversation, context.myId, context.presence)[0];
  if (peerId === undefined) return false;
  const base = { callId: newCallId(), callType, peerId, conversationId: conversation.id };
  if (conversation.conversation_type === 'group') {
    const group = conversation.name || `Group (${String(conversation.members.length)})`;
    void manager.startCall({ ...base, peerName: group, group });
  } else {
    void manager.startCall({ ...base, peerName: displayName(context.users[peerId]) });
  }
  return true;
}

/** Calls one person, outside any conversation. */
export function callUser(
  user: ChatUser | undefined,
  userId: string,
  callType: CallType,
  manager: Starter = callManager,
): void {
  void manager.startCall({
    callId: newCallId(),
    callType,
    peerId: userId,
    peerName: displayName(user),
  });
}

/** Calls the people chosen in "Start a Call": the first of them, named for the whole group. */
export function callChosen(
  chosen: ChatUser[],
  callType: CallType,
  manager: Starter = callManager,
): void {
  const first = chosen[0];
  if (first === undefined) return;
  const peerName =
    chosen.length === 1 ? displayName(first) : `Group call (${String(chosen.length)})`;
  void manager.startCall({ callId: newCallId(), callType, peerId: first.id, peerName });
}

/** The participant "Join" calls: the first one who is not the signed-in user. */
export function meetingPeer<T extends { id: string }>(participants: T[], myId: string | null) {
  return participants.find((participant) => participant.id !== myId);
}

/** Joins a scheduled meeting by a video call to its first other participant. */
export function joinMeeting(
  meeting: { title: string; participants: { id: string }[] },
  myId: string | null,
  manager: Starter = callManager,
): boolean {
  const peer = meetingPeer(meeting.participants, myId);
  if (peer === undefined) return false;
  void manager.startCall({
    callId: newCallId(),
    callType: 'video',
    peerId: peer.id,
    peerName: meeting.title || 'Meeting',
  });
  return true;
}
