import { Avatar } from '../../shared/Avatar';
import type { ChatUser } from '../types';

interface Props {
  users: ChatUser[];
  presence: Record<string, string>;
  onPick: (user: ChatUser) => void;
}

/** People found by the search who have no direct conversation with the user yet. */
export function UserResults({ users, presence, onPick }: Props) {
  if (users.length === 0) return null;
  return (
    <section aria-label="Users" className="mt-2">
      <h3 className="px-3 pb-1 text-[11px] font-semibold uppercase tracking-wide text-muted-foreground">
        Users
      </h3>
      {users.map((user) => {
        const name = user.display_name || user.username || user.id.slice(0, 8);
        return (
          <button
            key={user.id}
            type="button"
            onClick={() => {
              onPick(user);
            }}
            className="flex w-full items-center gap-3 rounded-lg px-3 py-2 text-left hover:bg-muted"
          >
            <Avatar value={user.avatar_url} name={name} size="sm" presence={presence[user.id]} />
            <span className="flex min-w-0 flex-col">
              <span className="truncate text-sm font-medium">{name}</span>
              {user.username ? (
                <span className="truncate text-xs text-muted-foreground">@{user.username}</span>
              ) : null}
            </span>
          </button>
        );
      })}
    </section>
  );
}
