import { useEffect, useRef, useState } from 'react';
import { chatActions, NOT_CONNECTED } from '../actions';
import type { ChatMessage } from '../types';
import { useView } from './viewContext';

/** The bubble of one's own text turned into a box: Enter saves, Escape abandons. */
export function InlineEditor({ message }: { message: ChatMessage }) {
  const { conversation, stopEdit } = useView();
  const [text, setText] = useState(message.plaintext);
  const [error, setError] = useState<string | null>(null);
  const box = useRef<HTMLTextAreaElement>(null);

  useEffect(() => {
    const element = box.current;
    if (!element) return;
    element.focus();
    element.setSelectionRange(element.value.length, element.value.length);
  }, []);

  const save = () => {
    if (text.trim() === '') return;
    try {
      chatActions.editMessage(conversation.id, message, text);
      stopEdit();
    } catch {
      setError(NOT_CONNECTED);
    }
  };

  return (
    <div className="flex min-w-[16rem] flex-col gap-1.5">
      <textarea
        ref={box}
        value={text}
        rows={Math.min(6, Math.max(1, text.split('\n').length))}
        aria-label="Edit message"
        onChange={(event) => {
          setText(event.target.value);
        }}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
            event.preventDefault();
            save();
          } else if (event.key === 'Escape') {
            event.preventDefault();
            stopEdit();
          }
        }}
        className="w-full resize-none rounded-md border bg-background px-2 py-1.5 text-sm text-foreground outline-none focus:ring-2 focus:ring-primary/40"
      />
      <div className="flex items-center justify-between gap-3 text-[11px]">
        <span className="opacity-80">{error ?? 'Enter to save, Esc to cancel'}</span>
        <span className="flex gap-1.5">
          <button
            type="button"
            onClick={stopEdit}
            className="rounded px-2 py-0.5 font-medium hover:bg-black/10 dark:hover:bg-white/10"
          >
            Cancel
          </button>
          <button
            type="button"
            onClick={save}
            disabled={text.trim() === '' || text === message.plaintext}
            className="rounded bg-background px-2 py-0.5 font-medium text-foreground disabled:opacity-50"
          >
            Save
          </button>
        </span>
      </div>
    </div>
  );
}
