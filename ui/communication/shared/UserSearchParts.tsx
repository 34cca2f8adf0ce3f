import { LoaderCircle, Search } from 'lucide-react';
import type { ReactNode } from 'react';
import { inputClass } from '../../core/auth/formParts';
import type { ChatUser } from '../chat/types';
import { Avatar } from './Avatar';
import { nameOf } from './names';

interface FieldProps {
  value: string;
  onChange: (text: string) => void;
  placeholder: string;
  autoFocus?: boolean;
  /** Shows a spinner at the end while an answer is on its way. */
  busy?: boolean;
}

/** A search box with its magnifier. */
export function SearchField({ value, onChange, placeholder, autoFocus, busy = false }: FieldProps) {
  return (
    <div className="relative">
      <Search
        aria-hidden="true"
        className="pointer-events-none absolute left-3 top-1/2 h-4 w-4 -translate-y-1/2 text-muted-foreground"
      />
      <input
        type="search"
        value={value}
        placeholder={placeholder}
        aria-label={placeholder}
        autoFocus={autoFocus}
        onChange={(event) => {
          onChange(event.target.value);
        }}
        className={`${inputClass} pl-9 pr-9`}
      />
      {busy && (
        <LoaderCircle
          aria-hidden="true"
          className="absolute right-3 top-1/2 h-4 w-4 -translate-y-1/2 animate-spin text-muted-foreground"
        />
      )}
    </div>
  );
}

interface LineProps {
  user: ChatUser;
  presence: string | undefined;
  /** What sits at the end of the line: a tick, a button. */
  end?: ReactNode;
}

/** A found user: picture with online dot, name and "@" + username. */
export function UserLine({ user, presence, end }: LineProps) {
  const name = nameOf({ [user.id]: user }, user.id);
  return (
    <>
      <Avatar value={user.avatar_url} name={name} size="sm" presence={presence} />
      <span className="min-w-0 flex-1 text-left">
        <span className="block truncate text-sm font-medium">{name}</span>
        {user.username ? (
          <span className="block truncate text-xs text-muted-foreground">@{user.username}</span>
        ) : null}
      </span>
      {end}
    </>
  );
}

/** The quiet line a result list shows instead of results. */
export function SearchNote({
  children,
  tone = 'muted',
}: {
  children: ReactNode;
  tone?: 'muted' | 'error';
}) {
  return (
    <p
      role={tone === 'error' ? 'alert' : undefined}
      className={
        'px-3 py-6 text-center text-sm ' +
        (tone === 'error' ? 'text-destructive' : 'text-muted-foreground')
      }
    >
      {children}
    </p>
  );
}
