import { X } from 'lucide-react';
import type { ChatUser } from '../chat/types';
import { Avatar } from './Avatar';
import { nameOf } from './names';

interface Props {
  users: ChatUser[];
  onRemove: (user: ChatUser) => void;
  disabled?: boolean;
  label?: string;
  className?: string;
}

/** Chosen people as removable chips: picture, name and a remove button. */
export function UserChips({
  users,
  onRemove,
  disabled = false,
  label,
  className = 'max-h-20',
}: Props) {
  return (
    <ul className={`flex flex-wrap gap-1.5 overflow-y-auto ${className}`} aria-label={label}>
      {users.map((user) => {
        const name = nameOf({ [user.id]: user }, user.id);
        return (
          <li
            key={user.id}
            className="inline-flex items-center gap-1.5 rounded-full bg-primary/10 py-0.5 pl-0.5 pr-1 text-sm text-foreground"
          >
            <Avatar value={user.avatar_url} name={name} size="xs" />
            <span className="max-w-[9rem] truncate">{name}</span>
            <button
              type="button"
              title={`Remove ${name}`}
              aria-label={`Remove ${name}`}
              disabled={disabled}
              onClick={() => {
                onRemove(user);
              }}
              className="flex h-5 w-5 items-center justify-center rounded-full text-muted-foreground hover:bg-primary/20 hover:text-foreground"
            >
              <X aria-hidden="true" className="h-3 w-3" />
            </button>
          </li>
        );
      })}
    </ul>
  );
}
