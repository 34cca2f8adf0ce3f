import { UserPlus, X } from 'lucide-react';
import { useState } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { canManage } from '../chat/titles';
import { AddMemberSearch } from './AddMemberSearch';
import { useConversation, useMemberContext } from './hooks';
import { MemberList } from './MemberList';
import { counted, onlineCount } from './members';

interface Props {
  conversationId: string;
  onClose: () => void;
}

/** "Group Members": who is in the group, and for its managers adding and managing them. */
export function MembersDialog({ conversationId, onClose }: Props) {
  const conversation = useConversation(conversationId);
  const context = useMemberContext();
  const [adding, setAdding] = useState(false);

  if (conversation === undefined) {
    return (
      <DialogFrame title="Group Members" onClose={onClose} closeOnOutsideClick>
        <p className="py-6 text-center text-sm text-muted-foreground">
          This conversation is no longer available.
        </p>
      </DialogFrame>
    );
  }

  const manager = canManage(conversation, context.myId);

  return (
    <DialogFrame title="Group Members" onClose={onClose} closeOnOutsideClick>
      <div className="-mt-3 flex items-center justify-between gap-2">
        <p className="text-sm text-muted-foreground">
          {counted(conversation.members.length, 'member')} ·{' '}
          {onlineCount(conversation.members, context)} online
        </p>
        {manager && (
          <button
            type="button"
            aria-expanded={adding}
            onClick={() => {
              setAdding((was) => !was);
            }}
            className={
              'inline-flex items-center gap-1.5 rounded-md px-3 py-1.5 text-sm font-medium transition-colors ' +
              (adding
                ? 'bg-muted text-foreground hover:bg-accent'
                : 'bg-primary text-primary-foreground hover:bg-primary/90')
            }
          >
            {adding ? (
              <X aria-hidden="true" className="h-4 w-4" />
            ) : (
              <UserPlus aria-hidden="true" className="h-4 w-4" />
            )}
            {adding ? 'Close' : 'Add members'}
          </button>
        )}
      </div>
      {adding && (
        <AddMemberSearch conversation={conversation} placeholder="Search users to add..." />
      )}
      <div className="-mx-6 max-h-[min(60vh,32rem)] overflow-y-auto px-6">
        <MemberList conversation={conversation} context={context} />
      </div>
    </DialogFrame>
  );
}
