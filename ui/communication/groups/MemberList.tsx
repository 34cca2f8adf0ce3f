import { useState } from 'react';
import { FormError } from '../../core/auth/formParts';
import type { Conversation } from '../chat/types';
import { useMyRecord } from './hooks';
import { MemberRow } from './MemberRow';
import { sortMembers, type MemberContext } from './members';

interface Props {
  conversation: Conversation;
  context: MemberContext;
}

/** A group's members, owner first, then admins and members; online before offline. */
export function MemberList({ conversation, context }: Props) {
  const [error, setError] = useState<string | null>(null);
  // The user's own row shows their name, which the chat does not load for itself.
  useMyRecord();
  return (
    <div className="flex flex-col gap-2">
      <FormError>{error}</FormError>
      <ul className="-mx-2 flex flex-col">
        {sortMembers(conversation.members, context).map((member) => (
          <MemberRow
            key={member.user_id}
            conversation={conversation}
            member={member}
            context={context}
            onError={setError}
          />
        ))}
      </ul>
    </div>
  );
}
