import { Star } from 'lucide-react';
import { memo } from 'react';
import { relativeTime } from '../../../core/time/relativeTime';
import { Avatar } from '../../shared/Avatar';

interface Props {
  title: string;
  preview: string;
  updatedAt: string;
  avatarValue: string | null | undefined;
  group: boolean;
  presence: string | undefined;
  starred: boolean;
  unread: number;
  active: boolean;
  onSelect: () => void;
}

/** One conversation in the list: picture, title, time, last message and unread badge. */
export const ConversationRow = memo(function ConversationRow(props: Props) {
  const { title, preview, active, unread } = props;
  return (
    <button
      type="button"
      onClick={props.onSelect}
      aria-current={active ? 'true' : undefined}
      data-testid="conversation-row"
      className={`flex w-full items-center gap-3 rounded-lg px-3 py-2.5 text-left transition-colors ${
        active ? 'bg-primary/10' : 'hover:bg-muted'
      }`}
    >
      <Avatar
        value={props.avatarValue}
        name={title}
        group={props.group}
        presence={props.group ? undefined : props.presence}
      />
      <span className="flex min-w-0 flex-1 flex-col gap-0.5">
        <span className="flex items-center gap-2">
          <span className="flex min-w-0 flex-1 items-center gap-1">
            <span className={`truncate text-sm ${unread > 0 ? 'font-semibold' : 'font-medium'}`}>
              {title}
            </span>
            {props.starred ? (
              <Star
                className="h-3 w-3 shrink-0 fill-amber-400 text-amber-400"
                aria-label="Starred"
              />
            ) : null}
          </span>
          <span className="shrink-0 text-[11px] text-muted-foreground">
            {relativeTime(props.updatedAt)}
          </span>
        </span>
        <span className="flex items-center gap-2">
          <span
            className={`min-w-0 flex-1 truncate text-xs ${
              unread > 0 ? 'text-foreground' : 'text-muted-foreground'
            }`}
          >
            {preview}
          </span>
          {unread > 0 ? (
            <span
              className="min-w-[1.25rem] shrink-0 rounded-full bg-primary px-1.5 py-0.5 text-center text-[10px] font-semibold text-primary-foreground"
              aria-label={`${String(unread)} unread`}
            >
              {unread > 99 ? '99+' : unread}
            </span>
          ) : null}
        </span>
      </span>
    </button>
  );
});
