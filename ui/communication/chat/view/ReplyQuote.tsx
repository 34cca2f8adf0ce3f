import { useStoreValue } from '../../../core/store/createStore';
import { nameOf } from '../../shared/names';
import { chatStore } from '../chatStore';
import { replyPreview } from './replyPreview';
import { useView } from './viewContext';

const QUOTE_LIMIT = 100;

/** The answered message above a reply: its sender and the start of its text. */
export function ReplyQuote({ replyToId, mine }: { replyToId: string; mine: boolean }) {
  const { conversation, myId, jumpTo } = useView();
  const quoted = useStoreValue(chatStore, (state) =>
    state.messages[conversation.id]?.find((message) => message.id === replyToId),
  );
  const users = useStoreValue(chatStore, (state) => state.users);
  const sender =
    quoted === undefined ? '' : quoted.sender_id === myId ? 'You' : nameOf(users, quoted.sender_id);
  const text = quoted === undefined ? 'Original message not loaded' : replyPreview(quoted);
  const cut = text.length > QUOTE_LIMIT ? `${text.slice(0, QUOTE_LIMIT)}...` : text;
  return (
    <button
      type="button"
      onClick={() => {
        jumpTo(replyToId);
      }}
      className={`mb-1.5 block w-full rounded-md border-l-2 px-2 py-1 text-left text-xs ${
        mine
          ? 'border-primary-foreground/60 bg-primary-foreground/15'
          : 'border-primary bg-background/60'
      }`}
    >
      {sender === '' ? null : <span className="block font-semibold">{sender}</span>}
      <span className="line-clamp-2 opacity-90">{cut}</span>
    </button>
  );
}
