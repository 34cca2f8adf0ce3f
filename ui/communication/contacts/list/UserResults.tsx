import { UserPlus } from 'lucide-react';
import { useState } from 'react';
import { Avatar } from '../../shared/Avatar';
import type { FoundContact } from '../contactsApi';
import type { ContactUser } from '../types';

interface Props {
  found: FoundContact[];
  presence: Record<string, string>;
  onSelect: (user: ContactUser) => void;
  onAdd: (user: ContactUser) => Promise<void>;
}

/** "All Users": people the search found who are not contacts yet. */
export function UserResults({ found, presence, onSelect, onAdd }: Props) {
  const [adding, setAdding] = useState<ReadonlySet<string>>(new Set());
  const add = async (user: ContactUser) => {
    setAdding((held) => new Set(held).add(user.id));
    try {
      await onAdd(user);
    } finally {
      setAdding((held) => {
        const next = new Set(held);
        next.delete(user.id);
        return next;
      });
    }
  };
  return (
    <div className="flex flex-col gap-0.5">
      <h3 className="px-2 pb-1 pt-3 text-xs font-semibold uppercase tracking-wide text-muted-foreground">
        All Users
      </h3>
      {found.map(({ user }) => {
        const name = user.display_name || user.username || 'User';
        return (
          <div
            key={user.id}
            data-testid="user-result"
            className="flex items-center gap-2 rounded-md px-2 py-2 hover:bg-muted"
          >
            <button
              type="button"
              onClick={() => {
                onSelect(user);
              }}
              className="flex min-w-0 flex-1 items-center gap-3 text-left"
            >
              <Avatar
                value={user.avatar_url}
                name={name}
                presence={presence[user.id] ?? 'offline'}
              />
              <span className="min-w-0 flex-1">
                <span className="block truncate text-sm font-medium">{name}</span>
                {user.username ? (
                  <span className="block truncate text-xs text-muted-foreground">
                    @{user.username}
                  </span>
                ) : null}
              </span>
            </button>
            <button
              type="button"
              disabled={adding.has(user.id)}
              onClick={() => void add(user)}
              className="inline-flex shrink-0 items-center gap-1 rounded-md bg-primary px-2 py-1 text-xs font-medium text-primary-foreground hover:bg-primary/90 disabled:opacity-50"
            >
              <UserPlus className="h-3.5 w-3.5" aria-hidden />
              Add to contacts
            </button>
          </div>
        );
      })}
    </div>
  );
}
