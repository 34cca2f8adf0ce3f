import { Archive, MailOpen, Mail, MoreVertical, Phone, Star, Trash2, Video } from 'lucide-react';
import { useState } from 'react';
import { callUser } from '../../calls';
import { PRESENCE_DOT } from '../../presence/presence';
import { FloatingMenu, MenuItem } from '../../shared/FloatingMenu';
import { mailActions } from '../actions';
import { addressList, threadSubject } from '../format';
import { STATUSES } from '../list/criteria';
import type { EmailThread } from '../types';
import { useMailPeer } from './useMailPeer';

const headerButton =
  'rounded-md p-2 text-muted-foreground hover:bg-muted hover:text-foreground ' +
  'disabled:cursor-not-allowed disabled:opacity-40 disabled:hover:bg-transparent';

function PeerCalls({ address }: { address: string | undefined }) {
  const peer = useMailPeer(address);
  if (peer === null) return null;
  const name = peer.user.display_name ?? peer.user.username ?? 'User';
  const status = peer.presence ?? 'offline';
  const offline = status === 'offline';
  const button = (callType: 'voice' | 'video') => {
    const title = offline
      ? `${name} is offline`
      : `${callType === 'voice' ? 'Voice' : 'Video'} call ${name}`;
    const Icon = callType === 'voice' ? Phone : Video;
    return (
      <button
        type="button"
        title={title}
        aria-label={title}
        disabled={offline}
        onClick={() => {
          callUser(peer.user, peer.user.id, callType);
        }}
        className={headerButton}
      >
        <Icon className="h-4 w-4" aria-hidden />
      </button>
    );
  };
  return (
    <span className="flex items-center gap-0.5">
      <span
        title={status}
        aria-label={`Presence: ${status}`}
        className={`mr-1 h-2.5 w-2.5 rounded-full ${PRESENCE_DOT[status] ?? 'bg-transparent'}`}
      />
      {button('voice')}
      {button('video')}
    </span>
  );
}

/** The open thread's title, people and actions. */
export function ThreadHeader({ thread }: { thread: EmailThread }) {
  const [menu, setMenu] = useState<{ x: number; y: number } | null>(null);
  const close = () => {
    setMenu(null);
  };
  return (
    <header className="flex items-start gap-3 border-b px-6 py-4">
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <h2 className="truncate text-lg font-semibold">{threadSubject(thread)}</h2>
        <p className="truncate text-xs text-muted-foreground">{addressList(thread.participants)}</p>
        {thread.labels.length > 0 ? (
          <div className="flex flex-wrap gap-1 pt-1">
            {thread.labels.map((label) => (
              <span
                key={label}
                className="rounded bg-primary/10 px-1.5 py-0.5 text-[11px] font-medium text-primary"
              >
                {label}
              </span>
            ))}
          </div>
        ) : null}
      </div>
      <div className="flex shrink-0 items-center gap-1">
        <PeerCalls address={thread.participants[0]?.email} />
        <button
          type="button"
          title={thread.is_starred ? 'Unstar' : 'Star'}
          aria-label="Star"
          aria-pressed={thread.is_starred}
          onClick={() => void mailActions.toggleStar(thread.id)}
          className={headerButton}
        >
          <Star
            className={`h-4 w-4 ${thread.is_starred ? 'fill-amber-400 text-amber-400' : ''}`}
            aria-hidden
          />
        </button>
        {thread.status ? (
          <select
            aria-label="Status"
            value={thread.status}
            onChange={(event) => void mailActions.setStatus(thread.id, event.target.value)}
            className="rounded-md border bg-background px-2 py-1.5 text-xs outline-none focus:ring-2 focus:ring-primary/40"
          >
            {STATUSES.map((status) => (
              <option key={status.key} value={status.key}>
                {status.label}
              </option>
            ))}
          </select>
        ) : null}
        <button
          type="button"
          title="More actions"
          aria-label="More actions"
          aria-haspopup="menu"
          onClick={(event) => {
            const box = event.currentTarget.getBoundingClientRect();
            setMenu({ x: box.right - 192, y: box.bottom + 4 });
          }}
          className={headerButton}
        >
          <MoreVertical className="h-4 w-4" aria-hidden />
        </button>
        {menu !== null ? (
          <FloatingMenu x={menu.x} y={menu.y} onClose={close} label="More actions">
            {thread.is_unread ? (
              <MenuItem
                icon={<MailOpen className="h-4 w-4" />}
                onSelect={() => {
                  close();
                  void mailActions.markRead(thread.id);
                }}
              >
                Mark as Read
              </MenuItem>
            ) : (
              <MenuItem
                icon={<Mail className="h-4 w-4" />}
                onSelect={() => {
                  close();
                  void mailActions.markUnread(thread.id);
                }}
              >
                Mark as Unread
              </MenuItem>
            )}
            <MenuItem
              icon={<Archive className="h-4 w-4" />}
              onSelect={() => {
                close();
                void mailActions.archive(thread.id);
              }}
            >
              Archive
            </MenuItem>
            <MenuItem
              danger
              icon={<Trash2 className="h-4 w-4" />}
              onSelect={() => {
                close();
                void mailActions.deleteThread(thread.id);
              }}
            >
              Delete
            </MenuItem>
          </FloatingMenu>
        ) : null}
      </div>
    </header>
  );
}
