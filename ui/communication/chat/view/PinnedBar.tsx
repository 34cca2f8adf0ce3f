import { ChevronDown, ChevronUp, Pin } from 'lucide-react';
import { useState } from 'react';
import { useStoreValue } from '../../../core/store/createStore';
import { relativeTime } from '../../../core/time/relativeTime';
import { MessageBody } from '../../display';
import { nameOf } from '../../shared/names';
import { chatActions, NOT_CONNECTED } from '../actions';
import { chatStore } from '../chatStore';
import type { ChatMessage, PinRecord } from '../types';
import { pinPreview } from './pinPreview';
import { useView } from './viewContext';

/** "{n} pinned message(s)" under the header; expanded, every pin as a card. */
export function PinnedBar() {
  const view = useView();
  const { conversation, myId } = view;
  const pins = useStoreValue(chatStore, (state) => state.pinnedMessages[conversation.id]);
  const messages = useStoreValue(chatStore, (state) => state.messages[conversation.id]);
  const users = useStoreValue(chatStore, (state) => state.users);
  const [open, setOpen] = useState(false);
  if (pins === undefined || pins.length === 0) return null;

  const byId = new Map((messages ?? []).map((message) => [message.id, message]));
  const who = (id: string) => (id === myId ? 'You' : nameOf(users, id));
  const latest = [...pins]
    .sort((a, b) => a.pinned_at.localeCompare(b.pinned_at))
    .at(-1) as PinRecord;
  const latestMessage = byId.get(latest.message_id);
  const count = `${String(pins.length)} pinned message${pins.length === 1 ? '' : 's'}`;

  return (
    <div className="border-b bg-amber-50/60 dark:bg-amber-500/5">
      <button
        type="button"
        onClick={() => {
          setOpen(!open);
        }}
        aria-expanded={open}
        className="flex w-full items-center gap-2 px-4 py-2 text-left text-xs"
      >
        <Pin className="h-3.5 w-3.5 shrink-0 text-amber-600 dark:text-amber-400" aria-hidden />
        <span className="min-w-0 flex-1 truncate">
          <span className="font-semibold">{count}</span>
          {latestMessage === undefined ? null : (
            <span className="text-muted-foreground">
              {` — ${who(latestMessage.sender_id)}: ${pinPreview(latestMessage)}`}
            </span>
          )}
        </span>
        {open ? <ChevronUp className="h-4 w-4" /> : <ChevronDown className="h-4 w-4" />}
      </button>
      {open ? (
        <ul className="max-h-72 space-y-2 overflow-y-auto px-4 pb-3">
          {pins.map((pin) => {
            const message: ChatMessage | undefined = byId.get(pin.message_id);
            return (
              <li
                key={pin.message_id}
                className="rounded-lg border bg-card p-2.5 text-sm shadow-sm"
              >
                <div className="mb-1 flex items-center gap-2 text-xs">
                  <span className="font-semibold">
                    {message === undefined ? 'Message' : who(message.sender_id)}
                  </span>
                  {message === undefined ? null : (
                    <span className="text-muted-foreground">
                      {relativeTime(message.created_at)}
                    </span>
                  )}
                  <button
                    type="button"
                    onClick={() => {
                      try {
                        chatActions.unpin(conversation.id, pin.message_id);
                      } catch {
                        view.notify(NOT_CONNECTED);
                      }
                    }}
                    className="ml-auto rounded px-1.5 py-0.5 text-muted-foreground hover:bg-muted hover:text-foreground"
                  >
                    Unpin
                  </button>
                </div>
                <button
                  type="button"
                  className="block w-full text-left"
                  onClick={() => {
                    view.jumpTo(pin.message_id);
                    setOpen(false);
                  }}
                >
                  {message === undefined ? (
                    <span className="text-muted-foreground">An earlier message</span>
                  ) : (
                    <MessageBody message={message} onOpenImage={view.openImage} />
                  )}
                </button>
                <div className="mt-1 text-[11px] text-muted-foreground">
                  {`Pinned by ${pin.pinned_by === '' ? 'someone' : who(pin.pinned_by)} · ${relativeTime(pin.pinned_at)}`}
                </div>
              </li>
            );
          })}
        </ul>
      ) : null}
    </div>
  );
}
