import { useEffect } from 'react';
import { useStoreValue } from '../../../core/store/createStore';
import { chatApi, chatStore, readWireMessage, type ChatMessage } from '../../chat';

/**
 * While the call history shows, and whenever the number of conversations changes, loads the
 * messages of every conversation the chat holds none of, one conversation at a time. A failed
 * load is skipped; messages that arrived meanwhile are never replaced.
 */
export function useHistoryMessages(): void {
  const count = useStoreValue(chatStore, (state) => state.conversations.length);
  useEffect(() => {
    let live = true;
    const stopped = () => !live;
    const api = chatApi();
    const hasMessages = (id: string) => (chatStore.getState().messages[id]?.length ?? 0) > 0;
    void (async () => {
      for (const conversation of chatStore.getState().conversations) {
        if (stopped()) return;
        if (conversation.conversation_type === 'notification' || hasMessages(conversation.id)) {
          continue;
        }
        try {
          const wire = await api.listMessages(conversation.id);
          if (stopped() || hasMessages(conversation.id)) continue;
          const decoded = wire
            .map(readWireMessage)
            .filter((message): message is ChatMessage => message !== null)
            .reverse();
          chatStore.getState().setMessages(conversation.id, decoded);
        } catch (error) {
          console.debug('[Calls] History of a conversation not loaded:', error);
        }
      }
    })();
    return () => {
      live = false;
    };
  }, [count]);
}
