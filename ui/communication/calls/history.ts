// The call history, read from the service's "system" messages about calls
// ("📞 Voice call · 2:05", "📹 Video call · Missed").
import type { ChatMessage, ChatUser, Conversation } from '../chat/types';

export interface CallHistoryEntry {
  conversationId: string;
  peerName: string;
  avatar: string | null | undefined;
  group: boolean;
  /** ISO time of the newest call of the conversation. */
  time: string;
  video: boolean;
  missed: boolean;
  outgoing: boolean;
  /** How many calls the conversation holds. */
  count: number;
}

/** Whether a system sentence tells of a video or a voice call, or of neither. */
export function callKind(text: string): 'video' | 'voice' | null {
  if (!text.includes('call')) return null;
  if (text.includes('Video call') || text.includes('📹')) return 'video';
  if (text.includes('Voice call') || text.includes('📞')) return 'voice';
  return null;
}

const timeOf = (iso: string): number => {
  const time = Date.parse(iso);
  return Number.isNaN(time) ? 0 : time;
};

const MISSED_WORDS = ['Cancelled', 'Declined', 'Missed'];

function peerOf(
  conversation: Conversation,
  users: Record<string, ChatUser>,
  myId: string | null,
): { name: string; avatar: string | null | undefined } {
  if (conversation.conversation_type === 'direct') {
    const partner = conversation.members.find((member) => member.user_id !== myId);
    const user = partner === undefined ? undefined : users[partner.user_id];
    return { name: user?.display_name || conversation.name || 'Unknown', avatar: user?.avatar_url };
  }
  return { name: conversation.name || 'Unknown', avatar: conversation.avatar_url };
}

/** One entry per conversation that held calls, for its newest call; newest first. */
export function callHistory(
  conversations: Conversation[],
  messages: Record<string, ChatMessage[] | undefined>,
  users: Record<string, ChatUser>,
  myId: string | null,
): CallHistoryEntry[] {
  const entries: CallHistoryEntry[] = [];
  for (const conversation of conversations) {
    const calls = (messages[conversation.id] ?? []).flatMap((message) => {
      const kind = message.message_type === 'system' ? callKind(message.plaintext) : null;
      return kind === null ? [] : [{ message, kind, at: timeOf(message.created_at) }];
    });
    const newest = calls.reduce<(typeof calls)[number] | null>(
      (best, call) => (best === null || call.at >= best.at ? call : best),
      null,
    );
    if (newest === null) continue;
    const peer = peerOf(conversation, users, myId);
    const text = newest.message.plaintext;
    entries.push({
      conversationId: conversation.id,
      peerName: peer.name,
      avatar: peer.avatar,
      group: conversation.conversation_type === 'group',
      time: newest.message.created_at,
      video: newest.kind === 'video',
      missed: MISSED_WORDS.some((word) => text.includes(word)),
      outgoing: newest.message.sender_id === myId,
      count: calls.length,
    });
  }
  return entries.sort((a, b) => timeOf(b.time) - timeOf(a.time));
}

/** The entries whose peer name holds the typed text, in any case. */
export function searchHistory(entries: CallHistoryEntry[], text: string): CallHistoryEntry[] {
  const query = text.trim().toLowerCase();
  if (query === '') return entries;
  return entries.filter((entry) => entry.peerName.toLowerCase().includes(query));
}
