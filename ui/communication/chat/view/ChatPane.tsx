import { MessagesSquare } from 'lucide-react';
import { useStoreValue } from '../../../core/store/createStore';
import { renderSlot, screens, useSlots } from '../../../core/workspace/slots';
import { chatStore } from '../chatStore';
import { ConversationView } from './ConversationView';

/**
 * The right side of "Chats": the open conversation (the notification centre for the notification
 * channel), or a greeting.
 */
export function ChatPane() {
  useSlots(screens);
  const activeId = useStoreValue(chatStore, (state) => state.activeConversationId);
  const conversation = useStoreValue(chatStore, (state) =>
    state.conversations.find((entry) => entry.id === activeId),
  );
  if (conversation === undefined) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3 text-center">
        <span className="flex h-16 w-16 items-center justify-center rounded-2xl bg-primary/10 text-primary">
          <MessagesSquare className="h-8 w-8" aria-hidden />
        </span>
        <h2 className="text-2xl font-semibold">Welcome to Velmora</h2>
        <p className="text-sm text-muted-foreground">Select a conversation or start a new one</p>
      </div>
    );
  }
  if (conversation.conversation_type === 'notification') {
    return renderSlot(screens, 'chats.notifications');
  }
  return <ConversationView key={conversation.id} conversation={conversation} />;
}
