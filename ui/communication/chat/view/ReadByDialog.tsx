import { useEffect } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { useStoreValue } from '../../../core/store/createStore';
import { Avatar } from '../../shared/Avatar';
import { nameOf } from '../../shared/names';
import { chatApi } from '../chatApi';
import { chatStore } from '../chatStore';
import type { ChatMessage } from '../types';
import { useView } from './viewContext';

/** Who has read a message, and which members have not yet. */
export function ReadByDialog({ message, onClose }: { message: ChatMessage; onClose: () => void }) {
  const { conversation, myId } = useView();
  const receipts = useStoreValue(chatStore, (state) => state.getReadReceipts(message.id));
  const users = useStoreValue(chatStore, (state) => state.users);

  useEffect(() => {
    let live = true;
    chatApi()
      .listReadReceipts(message.id)
      .then(
        (list) => {
          if (live) chatStore.getState().setReadReceipts(message.id, list);
        },
        (error: unknown) => {
          console.warn('Failed to load read receipts:', error);
        },
      );
    return () => {
      live = false;
    };
  }, [message.id]);

  const readers = new Set(receipts.map((receipt) => receipt.user_id));
  const waiting = conversation.members.filter(
    (member) =>
      member.user_id !== message.sender_id &&
      member.user_id !== myId &&
      !readers.has(member.user_id),
  );
  const nameFor = (id: string) => (id === myId ? 'You' : nameOf(users, id));

  return (
    <DialogFrame title="Read by" onClose={onClose}>
      <div className="flex flex-col gap-4 text-sm">
        {receipts.length === 0 ? (
          <p className="text-muted-foreground">No one has read this message yet</p>
        ) : (
          <ul className="space-y-2">
            {receipts.map((receipt) => (
              <li key={receipt.user_id} className="flex items-center gap-3">
                <Avatar
                  value={users[receipt.user_id]?.avatar_url}
                  name={nameFor(receipt.user_id)}
                  size="sm"
                />
                <span className="flex-1 font-medium">{nameFor(receipt.user_id)}</span>
                <span className="text-xs text-muted-foreground">
                  {new Date(receipt.read_at).toLocaleString()}
                </span>
              </li>
            ))}
          </ul>
        )}
        {waiting.length > 0 ? (
          <section>
            <h3 className="mb-2 text-xs font-semibold uppercase tracking-wide text-muted-foreground">
              Not yet read
            </h3>
            <ul className="space-y-2">
              {waiting.map((member) => (
                <li key={member.user_id} className="flex items-center gap-3 opacity-80">
                  <Avatar
                    value={users[member.user_id]?.avatar_url}
                    name={nameFor(member.user_id)}
                    size="sm"
                  />
                  <span>{nameFor(member.user_id)}</span>
                </li>
              ))}
            </ul>
          </section>
        ) : null}
      </div>
    </DialogFrame>
  );
}
