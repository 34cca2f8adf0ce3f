import { createContext, useContext } from 'react';
import type { ChatMessage, Conversation } from '../types';

/** What a message row can ask of the conversation view around it. */
export interface ViewActions {
  conversation: Conversation;
  myId: string | null;
  reply: (message: ChatMessage) => void;
  startEdit: (messageId: string) => void;
  stopEdit: () => void;
  editingId: string | null;
  jumpTo: (messageId: string) => void;
  openImage: (attachmentId: string) => void;
  showReadBy: (message: ChatMessage) => void;
  openSenderMenu: (userId: string, x: number, y: number) => void;
  /** Shows a short notice over the view ("Not connected", say). */
  notify: (text: string) => void;
  highlightedId: string | null;
}

export const ViewContext = createContext<ViewActions | null>(null);

export function useView(): ViewActions {
  const value = useContext(ViewContext);
  if (value === null) throw new Error('Message rows render inside a conversation view.');
  return value;
}
