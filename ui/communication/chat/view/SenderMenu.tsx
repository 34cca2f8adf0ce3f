import { MessageCircle } from 'lucide-react';
import { useStoreValue } from '../../../core/store/createStore';
import { CallMenuItems } from '../../calls';
import { isOnline, presenceWords } from '../../presence/presence';
import { Avatar } from '../../shared/Avatar';
import { FloatingMenu, MenuItem } from '../../shared/FloatingMenu';
import { nameOf } from '../../shared/names';
import { chatStore } from '../chatStore';

interface Props {
  userId: string;
  x: number;
  y: number;
  onClose: () => void;
  onDirectMessage: (userId: string) => void;
}

/** The menu at a group sender's avatar or name: their presence, a direct message and calls. */
export function SenderMenu({ userId, x, y, onClose, onDirectMessage }: Props) {
  const users = useStoreValue(chatStore, (state) => state.users);
  const status = useStoreValue(chatStore, (state) => state.presence[userId]) ?? 'offline';
  const name = nameOf(users, userId);
  return (
    <FloatingMenu x={x} y={y} onClose={onClose} label={`${name} options`}>
      <div className="flex items-center gap-2.5 border-b px-3 pb-2 pt-1.5">
        <Avatar
          value={users[userId]?.avatar_url}
          name={name}
          size="sm"
          presence={status}
          dotAlways
        />
        <div className="min-w-0">
          <p className="truncate font-medium">{name}</p>
          <p className="text-xs text-muted-foreground">{presenceWords(status)}</p>
        </div>
      </div>
      <MenuItem
        icon={<MessageCircle className="h-4 w-4" />}
        onSelect={() => {
          onClose();
          onDirectMessage(userId);
        }}
      >
        Send direct message
      </MenuItem>
      <CallMenuItems
        userId={userId}
        user={users[userId]}
        online={isOnline(status)}
        onDone={onClose}
      />
    </FloatingMenu>
  );
}
