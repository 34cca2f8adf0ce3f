import { MessageSquare } from 'lucide-react';
import { useStoreValue } from '../../../core/store/createStore';
import { chatStore, ConversationView } from '../../chat';

/** The chat beside a call: the first direct conversation the peer is in. */
export function InCallChat({ peerId, peerName }: { peerId: string; peerName: string }) {
  const conversation = useStoreValue(chatStore, (state) =>
    state.conversations.find(
      (entry) =>
        entry.conversation_type === 'direct' &&
        entry.members.some((member) => member.user_id === peerId),
    ),
  );
  return (
    <aside
      aria-label="In-call chat"
      className="flex w-[520px] max-w-[50%] shrink-0 flex-col border-l bg-card text-card-foreground"
    >
      <header className="border-b px-4 py-3">
        <h3 className="truncate font-semibold">{conversation === undefined ? 'Chat' : peerName}</h3>
        {conversation === undefined ? null : (
          <p className="text-xs text-muted-foreground">In-call chat</p>
        )}
      </header>
      {conversation === undefined ? (
        <div className="flex flex-1 flex-col items-center justify-center gap-2 text-sm text-muted-foreground">
          <MessageSquare className="h-8 w-8" aria-hidden />
          No conversation available
        </div>
      ) : (
        <div className="min-h-0 flex-1">
          <ConversationView key={conversation.id} conversation={conversation} compact />
        </div>
      )}
    </aside>
  );
}
