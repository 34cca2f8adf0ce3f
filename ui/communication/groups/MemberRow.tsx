import { Crown, Shield, User, type LucideIcon } from 'lucide-react';
import { canManage, roleOf } from '../chat/titles';
import type { Conversation, ConversationMember } from '../chat/types';
import { Avatar } from '../shared/Avatar';
import { nameOf } from '../shared/names';
import { MemberMenu } from './MemberMenu';
import { ROLE_LABEL, canActOn, isPending, memberOnline, type MemberContext } from './members';

const ROLE_LOOK: Record<'owner' | 'admin' | 'member', { icon: LucideIcon; tone: string }> = {
  owner: { icon: Crown, tone: 'bg-amber-500/15 text-amber-700 dark:text-amber-400' },
  admin: { icon: Shield, tone: 'bg-primary/10 text-primary' },
  member: { icon: User, tone: 'bg-muted text-muted-foreground' },
};

/** A member's role as a small labelled badge. */
export function RoleBadge({ member }: { member: ConversationMember }) {
  const role = roleOf(member);
  const { icon: Icon, tone } = ROLE_LOOK[role];
  return (
    <span
      className={`inline-flex shrink-0 items-center gap-1 rounded-full px-2 py-0.5 text-xs font-medium ${tone}`}
    >
      <Icon aria-hidden="true" className="h-3 w-3" />
      {ROLE_LABEL[role]}
    </span>
  );
}

interface Props {
  conversation: Conversation;
  member: ConversationMember;
  context: MemberContext;
  onError: (text: string | null) => void;
}

/** One member of a group: picture, name, username, role and, for managers, the member's menu. */
export function MemberRow({ conversation, member, context, onError }: Props) {
  const user = context.users[member.user_id];
  const name = nameOf(context.users, member.user_id);
  const isMe = member.user_id === context.myId;
  const online = memberOnline(member.user_id, context);
  return (
    <li
      data-testid={`member-${member.user_id}`}
      className="flex items-center gap-3 rounded-md px-2 py-2 hover:bg-accent/60"
    >
      <Avatar
        value={user?.avatar_url}
        name={name}
        size="md"
        presence={online ? 'online' : undefined}
      />
      <div className="min-w-0 flex-1">
        <p className="flex min-w-0 items-baseline gap-1 text-sm">
          <span className="truncate font-medium">{name}</span>
          {isMe && <span className="shrink-0 text-muted-foreground">(you)</span>}
          {isPending(member) && (
            <span className="shrink-0 text-xs text-amber-700 dark:text-amber-400">· Pending</span>
          )}
        </p>
        {user?.username ? (
          <p className="truncate text-xs text-muted-foreground">@{user.username}</p>
        ) : null}
      </div>
      <RoleBadge member={member} />
      {canActOn(conversation, context.myId, member) ? (
        <MemberMenu
          conversationId={conversation.id}
          member={member}
          name={name}
          onError={onError}
        />
      ) : canManage(conversation, context.myId) ? (
        <span className="w-8 shrink-0" aria-hidden="true" />
      ) : null}
    </li>
  );
}
