import { useStoreValue } from '../../../core/store/createStore';
import { nameOf } from '../../shared/names';
import { chatActions, NOT_CONNECTED } from '../actions';
import { chatStore } from '../chatStore';
import { useView } from './viewContext';

/** The reactions under a bubble: one chip per emoji with its count. */
export function ReactionChips({ messageId, mine }: { messageId: string; mine: boolean }) {
  const reactions = useStoreValue(chatStore, (state) => state.reactions[messageId]);
  const users = useStoreValue(chatStore, (state) => state.users);
  const { myId, notify } = useView();
  if (reactions === undefined) return null;
  const entries = Object.entries(reactions).filter(([, who]) => who.size > 0);
  if (entries.length === 0) return null;
  return (
    <div className={`mt-1 flex flex-wrap gap-1 ${mine ? 'justify-end' : ''}`}>
      {entries.map(([emoji, who]) => {
        const own = myId !== null && who.has(myId);
        const names = [...who].map((id) => (id === myId ? 'You' : nameOf(users, id))).join(', ');
        return (
          <button
            key={emoji}
            type="button"
            title={names}
            aria-pressed={own}
            onClick={() => {
              try {
                chatActions.toggleReaction(messageId, emoji);
              } catch {
                notify(NOT_CONNECTED);
              }
            }}
            className={`inline-flex items-center gap-1 rounded-full border px-1.5 py-0.5 text-xs transition-colors ${
              own
                ? 'border-primary/50 bg-primary/10 text-foreground'
                : 'bg-background text-muted-foreground hover:bg-muted'
            }`}
          >
            <span>{emoji}</span>
            <span className="tabular-nums">{who.size}</span>
          </button>
        );
      })}
    </div>
  );
}
