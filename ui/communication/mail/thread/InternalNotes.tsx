import { Loader2, StickyNote } from 'lucide-react';
import { useState } from 'react';
import { useStoreValue } from '../../../core/store/createStore';
import { mailActions } from '../actions';
import { localDateTime } from '../format';
import { emailStore } from '../store';
import type { InternalNote } from '../types';

const NO_NOTES: InternalNote[] = [];

/** The team's notes on a thread; never sent to the mail's recipients. */
export function InternalNotes({ threadId }: { threadId: string }) {
  const notes = useStoreValue(emailStore, (state) => state.comments[threadId] ?? NO_NOTES);
  const [draft, setDraft] = useState('');
  const [sending, setSending] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const blank = draft.trim() === '';

  const send = async () => {
    if (blank || sending) return;
    setSending(true);
    setError(null);
    const failure = await mailActions.addNote(threadId, draft);
    setSending(false);
    if (failure === null) setDraft('');
    else setError(failure);
  };

  return (
    <div className="flex flex-col gap-3">
      {notes.length === 0 ? (
        <p className="py-8 text-center text-sm text-muted-foreground">No internal notes yet</p>
      ) : (
        notes.map((note) => (
          <div
            key={note.id}
            className="rounded-lg border border-amber-300/60 bg-amber-50 p-3 text-sm text-amber-950 dark:border-amber-500/30 dark:bg-amber-500/10 dark:text-amber-100"
          >
            <div className="mb-1 flex items-center gap-1.5 text-xs font-medium text-amber-700 dark:text-amber-300">
              <StickyNote className="h-3.5 w-3.5" aria-hidden />
              Internal Note
              <span className="font-normal opacity-80">· {localDateTime(note.created_at)}</span>
            </div>
            <p className="whitespace-pre-wrap break-words">{note.body}</p>
          </div>
        ))
      )}
      <form
        className="flex flex-col gap-2"
        onSubmit={(event) => {
          event.preventDefault();
          void send();
        }}
      >
        <div className="flex items-center gap-2">
          <input
            value={draft}
            onChange={(event) => {
              setDraft(event.target.value);
            }}
            placeholder="Add an internal note..."
            aria-label="Add an internal note"
            className="min-w-0 flex-1 rounded-md border bg-background px-3 py-2 text-sm outline-none focus:ring-2 focus:ring-primary/40"
          />
          <button
            type="submit"
            disabled={blank || sending}
            className="inline-flex items-center gap-1.5 rounded-md bg-amber-500 px-3 py-2 text-sm font-medium text-white hover:bg-amber-600 disabled:opacity-50"
          >
            {sending ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : null}
            Add Note
          </button>
        </div>
        {error !== null ? (
          <p role="alert" className="text-xs text-red-600 dark:text-red-400">
            {error}
          </p>
        ) : null}
      </form>
    </div>
  );
}
