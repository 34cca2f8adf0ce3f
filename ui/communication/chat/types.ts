import type { AttachmentDescriptor } from '../../core/api/types';

export type { AttachmentDescriptor };

export type ConversationType = 'direct' | 'group' | 'notification';
export type MemberRole = 'owner' | 'admin' | 'member';

/** One person in a conversation. `role` absent counts as "member", `status` absent as "accepted". */
export interface ConversationMember {
  user_id: string;
  role?: string;
  status?: string;
}

/** A conversation as the service lists it. */
export interface Conversation {
  id: string;
  conversation_type: string;
  name?: string | null;
  avatar_url?: string | null;
  members: ConversationMember[];
  created_at?: string;
  updated_at: string;
}

/** A message as the service sends it: the body is the UTF-8 bytes in `ciphertext`. */
export interface WireMessage {
  id: string;
  conversation_id: string;
  sender_id: string;
  message_type: string;
  ciphertext: number[];
  message_index?: number;
  status?: string;
  reply_to_id?: string | null;
  created_at: string;
  updated_at: string;
}

/** A message held by the chat store: the wire record and its decoded body. */
export interface ChatMessage extends WireMessage {
  plaintext: string;
}

export interface PinRecord {
  message_id: string;
  conversation_id: string;
  pinned_by: string;
  pinned_at: string;
}

export interface ReadReceipt {
  user_id: string;
  read_at: string;
}

export interface ReactionEntry {
  emoji: string;
  user_id: string;
}

/** The four fields of a user record the chat reads. */
export interface ChatUser {
  id: string;
  display_name?: string;
  username?: string;
  avatar_url?: string | null;
}

/** The body of a "text" message that shares a position. */
export interface LocationBody {
  lat: number;
  lng: number;
  label?: string;
}
