import { Plus, Shield, UserPlus } from 'lucide-react';
import { useEffect, useState } from 'react';
import type { RestClient } from '../api/restClient';
import type { OrgMember, UserRecord } from '../api/types';
import { Spinner } from '../workspace/Spinner';
import { buildInviteRegistration, namesFromSearch, type InviteForm } from './memberInvite';
import type { MemberDetails } from './useOrgMemberDetails';
import { DialogFrame } from '../components/DialogFrame';
import { FormActions } from '../components/FormActions';

interface Props {
  api: RestClient;
  orgId: string;
  members: readonly OrgMember[];
  details: MemberDetails;
  currentUserId: string | null;
  isAdmin: boolean;
  reloadMembers: () => Promise<void>;
}

const input = 'w-full rounded-md border bg-background px-3 py-2 text-sm';
const messageOf = (error: unknown, fallback: string) =>
  error instanceof Error && error.message !== '' ? error.message : fallback;

export function MembersTab(props: Props) {
  const { api, orgId, members, details, currentUserId, isAdmin, reloadMembers } = props;
  const [search, setSearch] = useState('');
  const [found, setFound] = useState<{ text: string; users: UserRecord[] } | null>(null);
  const searchText = search.trim();
  const results = searchText.length >= 2 && found?.text === searchText ? found.users : null;
  const [adding, setAdding] = useState<string | null>(null);
  const [inviteOpen, setInviteOpen] = useState(false);
  const [success, setSuccess] = useState<string | null>(null);

  useEffect(() => {
    if (searchText.length < 2) return;
    let current = true;
    api
      .searchUsers(searchText)
      .then((users) => {
        if (!current) return;
        const memberIds = new Set(members.map((member) => member.user_id));
        setFound({
          text: searchText,
          users: users.filter((user) => !memberIds.has(user.id)).slice(0, 5),
        });
      })
      .catch((error: unknown) => {
        console.warn('[Orgs] user search failed:', error);
      });
    return () => {
      current = false;
    };
  }, [api, searchText, members]);

  useEffect(() => {
    if (success === null) return;
    const timer = setTimeout(() => {
      setSuccess(null);
    }, 5000);
    return () => {
      clearTimeout(timer);
    };
  }, [success]);

  const addMember = async (userId: string) => {
    setAdding(userId);
    try {
      await api.addOrgMember(orgId, userId, 'member');
      await reloadMembers();
      setSearch('');
    } catch (error) {
      console.warn('[Orgs] adding a member failed:', error);
    } finally {
      setAdding(null);
    }
  };

  const act = async (action: () => Promise<unknown>) => {
    try {
      await action();
      await reloadMembers();
    } catch (error) {
      console.warn('[Orgs] member change failed:', error);
    }
  };

  return (
    <div className="flex flex-col gap-4">
      {success !== null && (
        <div role="status" className="rounded-md border border-green-500 p-3 text-sm">
          {success}
        </div>
      )}
      {isAdmin && (
        <section className="rounded-lg border p-4">
          <h3 className="mb-2 flex items-center gap-2 font-medium">
            <UserPlus className="h-4 w-4" aria-hidden /> Add Member
          </h3>
          <input
            className={input}
            placeholder="Search by username to add..."
            value={search}
            onChange={(event) => {
              setSearch(event.target.value);
            }}
          />
          {results !== null && results.length > 0 && (
            <ul className="mt-2 divide-y rounded-md border">
              {results.map((user) => (
                <li key={user.id} className="flex items-center gap-3 px-3 py-2 text-sm">
                  <div className="flex-1">
                    <div className="font-medium">{user.display_name}</div>
                    <div className="text-xs text-muted-foreground">@{user.username}</div>
                  </div>
                  <button
                    type="button"
                    aria-label={`Add ${user.username}`}
                    disabled={adding !== null}
                    className="rounded-md border p-1 hover:bg-accent"
                    onClick={() => void addMember(user.id)}
                  >
                    {adding === user.id ? (
                      <Spinner className="h-4 w-4" />
                    ) : (
                      <Plus className="h-4 w-4" />
                    )}
                  </button>
                </li>
              ))}
            </ul>
          )}
          {results !== null && results.length === 0 && (
            <div className="mt-2 flex flex-col items-start gap-2 text-sm">
              <p className="text-muted-foreground">
                No user found matching &quot;{search.trim()}&quot;
              </p>
              <button
                type="button"
                className="rounded-md bg-primary px-3 py-1.5 text-primary-foreground"
                onClick={() => {
                  setInviteOpen(true);
                }}
              >
                Register &amp; Invite New Member
              </button>
            </div>
          )}
        </section>
      )}
      {inviteOpen && (
        <InviteDialog
          api={api}
          orgId={orgId}
          search={search}
          onClose={() => {
            setInviteOpen(false);
          }}
          onDone={async () => {
            await reloadMembers();
            setInviteOpen(false);
            setSearch('');
            setSuccess(
              'Member registered and added successfully! Login credentials have been sent to their email.',
            );
          }}
        />
      )}
      <section>
        <h3 className="mb-2 font-medium">Members ({members.length})</h3>
        <ul className="divide-y rounded-lg border">
          {members.map((member) => {
            const user = details.users[member.user_id];
            const name = user?.display_name;
            const isSelf = member.user_id === currentUserId;
            const isMemberAdmin = member.role === 'admin';
            return (
              <li
                key={member.user_id}
                data-testid={`member-${member.user_id}`}
                className="flex items-center gap-3 px-3 py-2"
              >
                <div className="flex h-9 w-9 items-center justify-center rounded-full bg-muted font-medium">
                  {name?.charAt(0).toUpperCase() ?? '?'}
                </div>
                <div className="min-w-0 flex-1">
                  <div className="flex flex-wrap items-center gap-1 text-sm font-medium">
                    <span>
                      {name ?? 'Loading...'}
                      {isSelf && ' (you)'}
                    </span>
                    {isMemberAdmin && (
                      <Shield className="h-3.5 w-3.5 text-primary" aria-label="Admin" />
                    )}
                    {(details.roles[member.user_id] ?? []).map((role) => (
                      <span key={role.id} className="rounded-full bg-secondary px-2 text-xs">
                        {role.name}
                      </span>
                    ))}
                  </div>
                  <div className="text-xs text-muted-foreground">
                    @{user?.username ?? '...'} · {member.role}
                  </div>
                </div>
                {isAdmin && !isSelf && (
                  <div className="flex gap-2 text-xs">
                    <button
                      type="button"
                      className="rounded-md border px-2 py-1 hover:bg-accent"
                      title={isMemberAdmin ? 'Demote to member' : 'Promote to admin'}
                      onClick={() =>
                        void act(() =>
                          api.updateOrgMemberRole(
                            orgId,
                            member.user_id,
                            isMemberAdmin ? 'member' : 'admin',
                          ),
                        )
                      }
                    >
                      {isMemberAdmin ? 'Demote' : 'Promote'}
                    </button>
                    <button
                      type="button"
                      className="rounded-md border px-2 py-1 text-destructive hover:bg-accent"
                      onClick={() => void act(() => api.removeOrgMember(orgId, member.user_id))}
                    >
                      Remove
                    </button>
                  </div>
                )}
              </li>
            );
          })}
        </ul>
      </section>
    </div>
  );
}

function InviteDialog(props: {
  api: RestClient;
  orgId: string;
  search: string;
  onClose: () => void;
  onDone: () => Promise<void>;
}) {
  const { api, orgId, search, onClose, onDone } = props;
  const [form, setForm] = useState<InviteForm & { phone: string }>(() => ({
    ...namesFromSearch(search),
    email: '',
    phone: '',
  }));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const field = (key: keyof typeof form) => ({
    value: form[key],
    onChange: (event: { target: { value: string } }) => {
      setForm((previous) => ({ ...previous, [key]: event.target.value }));
    },
  });

  const submit = async () => {
    setError(null);
    const registration = buildInviteRegistration(form);
    if ('error' in registration) {
      setError(registration.error);
      return;
    }
    setBusy(true);
    let created: string | null = null;
    try {
      const answer = (await api.register(registration)) as { user_id?: unknown } | null;
      if (typeof answer?.user_id !== 'string') throw new Error('Registration failed');
      created = answer.user_id;
      await api.addOrgMember(orgId, created, 'member');
      await onDone();
    } catch (failure) {
      // An account that exists but is not in the organisation must not look like a plain failure.
      setError(
        created === null
          ? messageOf(failure, 'Registration failed')
          : `The account was created but could not be added to the organization: ${messageOf(failure, 'Registration failed')}`,
      );
    } finally {
      setBusy(false);
    }
  };

  const blank = !form.firstName.trim() || !form.lastName.trim() || !form.email.trim();
  return (
    <DialogFrame title="Register New Member" onClose={onClose}>
      <p className="text-sm text-muted-foreground">
        A default password will be generated and sent to the member&apos;s email.
      </p>
      <div className="grid gap-3 text-sm">
        <label>
          First Name *<input className={input} {...field('firstName')} />
        </label>
        <label>
          Middle Name
          <input className={input} {...field('middleName')} />
        </label>
        <label>
          Last Name *<input className={input} {...field('lastName')} />
        </label>
        <label>
          Email *<input className={input} type="email" {...field('email')} />
        </label>
        <label>
          Phone Number
          <input className={input} placeholder="+255 7XX XXX XXX" {...field('phone')} />
        </label>
      </div>
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={busy ? 'Registering...' : 'Register & Add to Organization'}
        confirmDisabled={blank || busy}
        onConfirm={() => void submit()}
      />
    </DialogFrame>
  );
}
