import { CircleCheck, CircleX, Users } from 'lucide-react';
import { useEffect } from 'react';
import { realtimeDispatcher } from '../../core/realtime/dispatcher';
import { useStoreValue } from '../../core/store/createStore';
import { counted } from './members';
import { groupInvites, type GroupInvite, type Invites } from './invites';

function InviteCard({ invite, invites }: { invite: GroupInvite; invites: Invites }) {
  return (
    <li
      role="status"
      aria-label={`Invitation to ${invite.groupName}`}
      className="pointer-events-auto w-80 rounded-lg border bg-card p-4 text-card-foreground shadow-lg"
    >
      <div className="flex items-start gap-3">
        <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-primary/15 text-primary">
          <Users aria-hidden="true" className="h-5 w-5" />
        </span>
        <div className="min-w-0 flex-1">
          <p className="truncate text-sm font-semibold">{invite.groupName}</p>
          <p className="text-xs text-muted-foreground">
            {invite.inviterName} invited you · {counted(invite.memberCount, 'member')}
          </p>
        </div>
      </div>
      {invite.state === 'open' ? (
        <>
          {invite.error !== null && (
            <p role="alert" className="mt-2 text-xs text-destructive">
              {invite.error}
            </p>
          )}
          <div className="mt-3 flex justify-end gap-2">
            <button
              type="button"
              onClick={() => {
                invites.decline(invite.conversationId);
              }}
              className="rounded-md border px-3 py-1.5 text-sm font-medium hover:bg-accent"
            >
              Decline
            </button>
            <button
              type="button"
              onClick={() => {
                invites.accept(invite.conversationId);
              }}
              className="rounded-md bg-primary px-3 py-1.5 text-sm font-medium text-primary-foreground hover:bg-primary/90"
            >
              Accept
            </button>
          </div>
        </>
      ) : (
        <p
          className={
            'mt-3 flex items-center justify-end gap-1.5 text-sm font-medium ' +
            (invite.state === 'joined' ? 'text-primary' : 'text-muted-foreground')
          }
        >
          {invite.state === 'joined' ? (
            <CircleCheck aria-hidden="true" className="h-4 w-4" />
          ) : (
            <CircleX aria-hidden="true" className="h-4 w-4" />
          )}
          {invite.state === 'joined' ? 'Joined!' : 'Declined'}
        </p>
      )}
    </li>
  );
}

/** Group invitations, stacked at the top right while the workspace shows. */
export function GroupInvites({ invites = groupInvites }: { invites?: Invites }) {
  const list = useStoreValue(invites.store, (state) => state.invites);
  useEffect(() => invites.listen(realtimeDispatcher), [invites]);
  if (list.length === 0) return null;
  return (
    <ul
      aria-label="Group invitations"
      className="pointer-events-none fixed right-4 top-4 z-50 flex flex-col gap-2"
    >
      {list.map((invite) => (
        <InviteCard key={invite.conversationId} invite={invite} invites={invites} />
      ))}
    </ul>
  );
}
