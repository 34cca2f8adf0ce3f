import { MoreHorizontal, Pencil } from 'lucide-react';
import { chatActions, NOT_CONNECTED } from '../actions';
import { useView } from './viewContext';

const QUICK_REACTIONS = ['👍', '❤️', '😂', '😮', '😢', '🤗'] as const;

interface Props {
  messageId: string;
  canEdit: boolean;
  mine: boolean;
  onMore: (x: number, y: number) => void;
}

/** The bar over a hovered message: six reactions, Edit on one's own text, and more options. */
export function HoverBar({ messageId, canEdit, mine, onMore }: Props) {
  const { startEdit, notify } = useView();
  return (
    <div
      className={`absolute -top-4 z-10 hidden items-center gap-0.5 rounded-full border bg-card px-1 py-0.5 shadow-md group-focus-within/message:flex group-hover/message:flex ${
        mine ? 'right-2' : 'left-2'
      }`}
    >
      {QUICK_REACTIONS.map((emoji) => (
        <button
          key={emoji}
          type="button"
          aria-label={`React ${emoji}`}
          onClick={() => {
            try {
              chatActions.toggleReaction(messageId, emoji);
            } catch {
              notify(NOT_CONNECTED);
            }
          }}
          className="rounded-full px-1 text-base leading-6 transition-transform hover:scale-125"
        >
          {emoji}
        </button>
      ))}
      {canEdit ? (
        <button
          type="button"
          title="Edit"
          aria-label="Edit"
          onClick={() => {
            startEdit(messageId);
          }}
          className="rounded-full p-1 text-muted-foreground hover:bg-muted hover:text-foreground"
        >
          <Pencil className="h-3.5 w-3.5" />
        </button>
      ) : null}
      <button
        type="button"
        title="More options"
        aria-label="More options"
        onClick={(event) => {
          const box = event.currentTarget.getBoundingClientRect();
          onMore(box.left, box.bottom + 4);
        }}
        className="rounded-full p-1 text-muted-foreground hover:bg-muted hover:text-foreground"
      >
        <MoreHorizontal className="h-4 w-4" />
      </button>
    </div>
  );
}
