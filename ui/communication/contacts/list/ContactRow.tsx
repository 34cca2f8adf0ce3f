import { Star, UserMinus } from 'lucide-react';
import { Avatar } from '../../shared/Avatar';
import { entryName, subtitleOf } from '../listing';
import type { UnifiedContact } from '../types';

interface Props {
  entry: UnifiedContact;
  presence: string | undefined;
  active: boolean;
  onSelect: () => void;
  /** Select mode of a group: the row's check box. */
  checked?: boolean;
  onCheck?: (checked: boolean) => void;
  /** Offered while a group is chosen. */
  onRemoveFromGroup?: () => void;
}

/** One person in the contact list. */
export function ContactRow({
  entry,
  presence,
  active,
  onSelect,
  checked,
  onCheck,
  onRemoveFromGroup,
}: Props) {
  const name = entryName(entry);
  const source = entry.source ?? '';
  const isUser = entry.user != null;
  return (
    <div
      data-testid="contact-row"
      className={`group flex items-center gap-2 rounded-md px-2 py-2 transition-colors ${
        active ? 'bg-primary/10' : 'hover:bg-muted'
      }`}
    >
      {onCheck === undefined ? null : (
        <input
          type="checkbox"
          aria-label={`Select ${name || 'contact'}`}
          checked={checked === true}
          onChange={(event) => {
            onCheck(event.target.checked);
          }}
          className="h-4 w-4 shrink-0 accent-primary"
        />
      )}
      <button
        type="button"
        onClick={onSelect}
        className="flex min-w-0 flex-1 items-center gap-3 text-left"
      >
        <Avatar
          value={entry.avatar_url ?? entry.user?.avatar_url}
          name={name}
          presence={isUser ? (presence ?? 'offline') : undefined}
        />
        <span className="min-w-0 flex-1">
          <span className="flex items-center gap-1.5">
            <span className="truncate text-sm font-medium">{name || 'Unnamed'}</span>
            {entry.is_favorite === true ? (
              <Star
                className="h-3.5 w-3.5 shrink-0 fill-amber-400 text-amber-400"
                aria-label="Favourite"
              />
            ) : null}
          </span>
          <span className="block truncate text-xs text-muted-foreground">{subtitleOf(entry)}</span>
        </span>
        {source !== '' && source !== 'platform' ? (
          <span className="shrink-0 text-[10px] uppercase tracking-wide text-muted-foreground">
            {source}
          </span>
        ) : null}
      </button>
      {onRemoveFromGroup === undefined ? null : (
        <button
          type="button"
          title="Remove from group"
          aria-label="Remove from group"
          onClick={onRemoveFromGroup}
          className="rounded-md p-1 text-muted-foreground opacity-0 hover:bg-background hover:text-destructive focus:opacity-100 group-hover:opacity-100"
        >
          <UserMinus className="h-4 w-4" aria-hidden />
        </button>
      )}
    </div>
  );
}
