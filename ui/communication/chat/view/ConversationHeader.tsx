import { Ban, Download, Info, MonitorUp, MoreVertical, Star, Users } from 'lucide-react';
import { useState } from 'react';
import { useStoreValue } from '../../../core/store/createStore';
import { CallButtons } from '../../calls';
import { downloadExport, exportText } from '../../display';
import { Avatar } from '../../shared/Avatar';
import { FloatingMenu, MenuItem } from '../../shared/FloatingMenu';
import { nameOf } from '../../shared/names';
import { requestRemoteSupport, useRemoteSessionRunning } from '../../remote';
import { chatActions } from '../actions';
import { chatStore } from '../chatStore';
import { conversationTitle, partnerOf } from '../titles';
import { headerLine } from './headerLine';
import { useView } from './viewContext';

interface Props {
  onShowInfo: () => void;
  onShowMembers: () => void;
}

/** Title, presence or typing line, the call buttons, the star, the members button and "More". */
export function ConversationHeader({ onShowInfo, onShowMembers }: Props) {
  const { conversation, myId, notify } = useView();
  const users = useStoreValue(chatStore, (state) => state.users);
  const presence = useStoreValue(chatStore, (state) => state.presence);
  const typing = useStoreValue(chatStore, (state) => state.typingUsers[conversation.id]);
  const starred = useStoreValue(chatStore, (state) => state.favorites.has(conversation.id));
  const [menu, setMenu] = useState<{ x: number; y: number } | null>(null);
  const group = conversation.conversation_type === 'group';
  const partner = group ? undefined : partnerOf(conversation, myId);
  const title = conversationTitle(conversation, users, myId, 'header');
  const line = headerLine(conversation, typing?.size ?? 0, presence, myId);
  const remoteRunning = useRemoteSessionRunning();
  const partnerOnline = partner !== undefined && presence[partner.user_id] === 'online';

  const exportChat = () => {
    const messages = chatStore.getState().messages[conversation.id] ?? [];
    const now = new Date();
    const text = exportText(title, messages, (id) => nameOf(users, id), myId, now);
    downloadExport(title, text, now).then(
      (path) => {
        if (path !== null) notify(`Chat exported to ${path}`);
      },
      (error: unknown) => {
        console.error('Failed to export chat:', error);
        notify('The chat could not be exported.');
      },
    );
  };

  return (
    <header className="flex items-center gap-3 border-b px-4 py-3">
      <Avatar
        value={group ? conversation.avatar_url : users[partner?.user_id ?? '']?.avatar_url}
        name={title}
        group={group}
        presence={partner === undefined ? undefined : presence[partner.user_id]}
      />
      <div className="min-w-0 flex-1">
        <h2 className="truncate text-base font-semibold">{title}</h2>
        {line === null ? null : (
          <p
            className={`truncate text-xs ${
              line.endsWith('typing...') ? 'text-primary' : 'text-muted-foreground'
            }`}
            data-testid="header-line"
          >
            {line}
          </p>
        )}
      </div>
      <CallButtons conversation={conversation} myId={myId} presence={presence} users={users} />
      <button
        type="button"
        title={starred ? 'Remove from favorites' : 'Add to favorites'}
        aria-label={starred ? 'Remove from favorites' : 'Add to favorites'}
        aria-pressed={starred}
        onClick={() => void chatActions.toggleFavorite(conversation.id)}
        className="rounded-md p-2 text-muted-foreground hover:bg-muted hover:text-foreground"
      >
        <Star className={`h-4 w-4 ${starred ? 'fill-amber-400 text-amber-400' : ''}`} />
      </button>
      {group ? (
        <button
          type="button"
          title="Group members"
          aria-label="Group members"
          onClick={onShowMembers}
          className="rounded-md p-2 text-muted-foreground hover:bg-muted hover:text-foreground"
        >
          <Users className="h-4 w-4" />
        </button>
      ) : null}
      <button
        type="button"
        title="More"
        aria-label="More"
        onClick={(event) => {
          const box = event.currentTarget.getBoundingClientRect();
          setMenu({ x: box.right - 200, y: box.bottom + 4 });
        }}
        className="rounded-md p-2 text-muted-foreground hover:bg-muted hover:text-foreground"
      >
        <MoreVertical className="h-4 w-4" />
      </button>
      {menu === null ? null : (
        <FloatingMenu
          x={menu.x}
          y={menu.y}
          label="Conversation options"
          onClose={() => {
            setMenu(null);
          }}
        >
          <MenuItem
            icon={<Info className="h-4 w-4" />}
            onSelect={() => {
              setMenu(null);
              onShowInfo();
            }}
          >
            {group ? 'Group info' : 'Contact info'}
          </MenuItem>
          {partner === undefined ? null : (
            <MenuItem
              icon={<MonitorUp className="h-4 w-4" />}
              disabled={!partnerOnline || remoteRunning}
              hint={
                !partnerOnline
                  ? 'User is offline'
                  : remoteRunning
                    ? 'A remote support session is already running'
                    : undefined
              }
              onSelect={() => {
                setMenu(null);
                requestRemoteSupport(
                  partner.user_id,
                  users[partner.user_id]?.display_name ?? 'User',
                );
              }}
            >
              Remote Support
            </MenuItem>
          )}
          <MenuItem
            icon={<Ban className="h-4 w-4" />}
            onSelect={() => {
              setMenu(null);
              const what = group ? 'group' : 'contact';
              if (
                window.confirm(
                  `Are you sure you want to block this ${what}? You will no longer receive messages.`,
                )
              ) {
                notify('Chat blocked. This feature will be fully implemented soon.');
              }
            }}
          >
            Block chat
          </MenuItem>
          <MenuItem
            icon={<Download className="h-4 w-4" />}
            onSelect={() => {
              setMenu(null);
              exportChat();
            }}
          >
            Export chat
          </MenuItem>
        </FloatingMenu>
      )}
    </header>
  );
}
