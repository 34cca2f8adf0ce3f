import { EmptySelection } from '../components/EmptySelection';
import { Lock, Plus, Trash2 } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import type { RestClient } from '../api/restClient';
import type { OrgMember, PermissionGroup, Role, UserRecord } from '../api/types';
import { PermissionCatalogueView } from './PermissionCatalogueView';
import { permissionIds } from './permissionCatalogue';
import { displayNameOf } from './useOrgMemberDetails';
import { DialogFrame } from '../components/DialogFrame';
import { FormActions } from '../components/FormActions';
import { TabBar } from '../components/TabBar';

interface Props {
  api: RestClient;
  orgId: string;
  members: readonly OrgMember[];
  catalogue: readonly PermissionGroup[];
}

const input = 'w-full rounded-md border bg-background px-3 py-2 text-sm';
const messageOf = (error: unknown, fallback: string) =>
  error instanceof Error && error.message !== '' ? error.message : fallback;

/** Shows "Saved" for two seconds after a save. */
function useSavedFlag(): [boolean, () => void, () => void] {
  const [saved, setSaved] = useState(false);
  useEffect(() => {
    if (!saved) return;
    const timer = setTimeout(() => {
      setSaved(false);
    }, 2000);
    return () => {
      clearTimeout(timer);
    };
  }, [saved]);
  return [
    saved,
    () => {
      setSaved(true);
    },
    () => {
      setSaved(false);
    },
  ];
}

type RoleView = 'permissions' | 'members';
const ROLE_VIEWS = [
  { key: 'permissions', label: 'Permissions' },
  { key: 'members', label: 'Members' },
] as const satisfies readonly { key: RoleView; label: string }[];

export function RolesTab({ api, orgId, members, catalogue }: Props) {
  const [roles, setRoles] = useState<Role[]>([]);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);

  const [generation, setGeneration] = useState(0);
  const reloadRoles = useCallback(() => {
    setGeneration((value) => value + 1);
    return Promise.resolve();
  }, []);

  useEffect(() => {
    let current = true;
    api
      .listRoles(orgId)
      .then((answer) => {
        if (current) setRoles(answer);
      })
      .catch((error: unknown) => {
        console.warn('[Orgs] roles not loaded:', error);
      });
    return () => {
      current = false;
    };
  }, [api, orgId, generation]);

  const selected = roles.find((role) => role.id === selectedId) ?? null;

  return (
    <div className="flex min-h-0 gap-4">
      <aside className="w-72 shrink-0 rounded-lg border">
        <header className="flex items-center justify-between border-b px-3 py-2">
          <h3 className="font-medium">Roles</h3>
          <button
            type="button"
            className="flex items-center gap-1 text-sm text-primary"
            onClick={() => {
              setCreating(true);
            }}
          >
            <Plus className="h-4 w-4" aria-hidden /> Create
          </button>
        </header>
        {roles.length === 0 ? (
          <p className="p-3 text-sm text-muted-foreground">
            No roles defined yet. Create one to get started.
          </p>
        ) : (
          <ul className="divide-y">
            {roles.map((role) => (
              <li key={role.id}>
                <button
                  type="button"
                  className={`w-full px-3 py-2 text-left text-sm hover:bg-accent ${
                    role.id === selectedId ? 'bg-accent' : ''
                  }`}
                  onClick={() => {
                    setSelectedId(role.id);
                  }}
                >
                  <div className="flex items-center gap-1 font-medium">
                    {role.is_protected && <Lock className="h-3 w-3" aria-label="Protected" />}
                    {role.name}
                  </div>
                  {role.description && (
                    <div className="text-xs text-muted-foreground">{role.description}</div>
                  )}
                  <div className="text-xs text-muted-foreground">
                    {role.permission_count ?? 0} permissions · {role.member_count ?? 0} members
                  </div>
                </button>
              </li>
            ))}
          </ul>
        )}
      </aside>
      <div className="min-w-0 flex-1">
        {selected === null ? (
          <EmptySelection
            title="Select a role"
            hint="Choose a role from the left to view and edit its details"
          />
        ) : (
          <RoleDetails
            key={selected.id}
            api={api}
            orgId={orgId}
            role={selected}
            members={members}
            catalogue={catalogue}
            onChanged={reloadRoles}
            onDeleted={() => {
              setSelectedId(null);
              void reloadRoles();
            }}
          />
        )}
      </div>
      {creating && (
        <CreateRoleDialog
          onCancel={() => {
            setCreating(false);
          }}
          onCreate={async (name, description) => {
            await api.createRole(orgId, name, description);
            setCreating(false);
            await reloadRoles();
          }}
        />
      )}
    </div>
  );
}

function CreateRoleDialog(props: {
  onCancel: () => void;
  onCreate: (name: string, description?: string) => Promise<void>;
}) {
  const [name, setName] = useState('');
  const [description, setDescription] = useState('');
  const [error, setError] = useState<string | null>(null);
  const create = async () => {
    try {
      const text = description.trim();
      await props.onCreate(name.trim(), text === '' ? undefined : text);
    } catch (failure) {
      setError(messageOf(failure, 'Failed to create role'));
    }
  };
  return (
    <DialogFrame title="Create Role" onClose={props.onCancel}>
      <div className="grid gap-3 text-sm">
        <label>
          Name
          <input
            className={input}
            placeholder="e.g. Editor, Viewer, Manager..."
            value={name}
            onChange={(event) => {
              setName(event.target.value);
            }}
          />
        </label>
        <label>
          Description
          <input
            className={input}
            placeholder="What can this role do?"
            value={description}
            onChange={(event) => {
              setDescription(event.target.value);
            }}
          />
        </label>
      </div>
      <FormActions
        error={error}
        onCancel={props.onCancel}
        confirmLabel="Create"
        confirmDisabled={name.trim() === ''}
        onConfirm={() => void create()}
      />
    </DialogFrame>
  );
}

function RoleDetails(props: {
  api: RestClient;
  orgId: string;
  role: Role;
  members: readonly OrgMember[];
  catalogue: readonly PermissionGroup[];
  onChanged: () => Promise<void>;
  onDeleted: () => void;
}) {
  const { api, orgId, role, onChanged } = props;
  const [name, setName] = useState(role.name);
  const [description, setDescription] = useState(role.description ?? '');
  const [error, setError] = useState<string | null>(null);
  const [detailsSaved, markDetailsSaved] = useSavedFlag();
  const [view, setView] = useState<RoleView>('permissions');
  const locked = role.is_protected === true;

  const save = async () => {
    setError(null);
    const previous = { name: role.name, description: role.description ?? '' };
    try {
      const trimmedName = name.trim();
      const trimmedDescription = description.trim();
      await api.updateRole(orgId, role.id, {
        ...(trimmedName !== '' ? { name: trimmedName } : {}),
        ...(trimmedDescription !== '' ? { description: trimmedDescription } : {}),
      });
      markDetailsSaved();
      await onChanged();
    } catch (failure) {
      // A failed save must not look saved: show why and put the stored values back.
      setError(messageOf(failure, 'Failed to save role'));
      setName(previous.name);
      setDescription(previous.description);
    }
  };

  const remove = async () => {
    try {
      await api.deleteRole(orgId, role.id);
      props.onDeleted();
    } catch (failure) {
      console.warn('[Orgs] role not deleted:', failure);
    }
  };

  return (
    <div className="flex flex-col gap-4">
      <div className="grid gap-2 rounded-lg border p-4">
        <input
          aria-label="Role name"
          className={input}
          placeholder="Role name"
          readOnly={locked}
          value={name}
          onChange={(event) => {
            setName(event.target.value);
          }}
        />
        <input
          aria-label="Role description"
          className={input}
          placeholder="Role description"
          readOnly={locked}
          value={description}
          onChange={(event) => {
            setDescription(event.target.value);
          }}
        />
        {error !== null && (
          <p role="alert" className="text-sm text-destructive">
            {error}
          </p>
        )}
        <div className="flex items-center justify-end gap-2">
          {detailsSaved && <span className="text-sm text-green-600">Saved</span>}
          <button
            type="button"
            disabled={locked}
            className="rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground disabled:opacity-50"
            onClick={() => void save()}
          >
            Save
          </button>
          <button
            type="button"
            disabled={locked}
            title={locked ? 'Protected roles cannot be deleted' : 'Delete role'}
            className="flex items-center gap-1 rounded-md border px-3 py-1.5 text-sm text-destructive disabled:opacity-50"
            onClick={() => void remove()}
          >
            <Trash2 className="h-4 w-4" aria-hidden /> Delete
          </button>
        </div>
      </div>
      <TabBar tabs={ROLE_VIEWS} active={view} onSelect={setView} label="Role" />
      {view === 'permissions' ? <RolePermissions {...props} /> : <RoleMembers {...props} />}
    </div>
  );
}

function RolePermissions(props: {
  api: RestClient;
  orgId: string;
  role: Role;
  catalogue: readonly PermissionGroup[];
  onChanged: () => Promise<void>;
}) {
  const { api, orgId, role, catalogue, onChanged } = props;
  const [ticked, setTicked] = useState<Set<string>>(new Set());
  const [saved, markSaved, clearSaved] = useSavedFlag();
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    let current = true;
    api
      .getRolePermissions(orgId, role.id)
      .then((entries) => {
        if (current) setTicked(new Set(permissionIds(entries)));
      })
      .catch((failure: unknown) => {
        console.warn('[Orgs] role permissions not loaded:', failure);
      });
    return () => {
      current = false;
    };
  }, [api, orgId, role.id]);

  const save = async () => {
    setError(null);
    try {
      await api.updateRolePermissions(orgId, role.id, [...ticked]);
      markSaved();
      await onChanged();
    } catch (failure) {
      setError(messageOf(failure, 'Failed to save permissions'));
    }
  };

  return (
    <div className="flex flex-col gap-3">
      <PermissionCatalogueView
        catalogue={catalogue}
        ticked={ticked}
        onChange={(next) => {
          setTicked(next);
          clearSaved();
        }}
      />
      {error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      <div className="flex items-center justify-end gap-2">
        {saved && <span className="text-sm text-green-600">Saved</span>}
        <button
          type="button"
          className="rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground"
          onClick={() => void save()}
        >
          Save Permissions
        </button>
      </div>
    </div>
  );
}

interface RoleMember {
  userId: string;
  name: string;
}

function RoleMembers(props: {
  api: RestClient;
  orgId: string;
  role: Role;
  members: readonly OrgMember[];
  onChanged: () => Promise<void>;
}) {
  const { api, orgId, role, members, onChanged } = props;
  const [holders, setHolders] = useState<RoleMember[]>([]);
  const [search, setSearch] = useState('');
  const [found, setFound] = useState<{ text: string; users: UserRecord[] } | null>(null);
  const searchText = search.trim();
  const results = searchText.length >= 2 && found?.text === searchText ? found.users : [];
  const [generation, setGeneration] = useState(0);

  useEffect(() => {
    let current = true;
    const load = async () => {
      const found = await Promise.all(
        members.map(async (member) => {
          const roles = await api.getMemberRoles(orgId, member.user_id).catch(() => [] as Role[]);
          if (!roles.some((held) => held.id === role.id)) return null;
          const user = await api.getUser(member.user_id).catch(() => undefined);
          return { userId: member.user_id, name: displayNameOf(user, member.user_id) };
        }),
      );
      if (current) setHolders(found.filter((holder): holder is RoleMember => holder !== null));
    };
    void load();
    return () => {
      current = false;
    };
  }, [api, orgId, role.id, members, generation]);

  useEffect(() => {
    if (searchText.length < 2) return;
    let current = true;
    const memberIds = new Set(members.map((member) => member.user_id));
    const holderIds = new Set(holders.map((holder) => holder.userId));
    api
      .searchUsers(searchText)
      .then((users) => {
        if (!current) return;
        setFound({
          text: searchText,
          users: users
            .filter((user) => memberIds.has(user.id) && !holderIds.has(user.id))
            .slice(0, 5),
        });
      })
      .catch((failure: unknown) => {
        console.warn('[Orgs] member search failed:', failure);
      });
    return () => {
      current = false;
    };
  }, [api, searchText, members, holders]);

  const change = async (userId: string, add: boolean) => {
    try {
      const current = (await api.getMemberRoles(orgId, userId)).map((held) => held.id);
      const next = add
        ? [...new Set([...current, role.id])]
        : current.filter((id) => id !== role.id);
      await api.updateMemberRoles(orgId, userId, next);
      setSearch('');
      setGeneration((value) => value + 1);
      await onChanged();
    } catch (failure) {
      console.warn('[Orgs] role membership not changed:', failure);
    }
  };

  return (
    <div className="flex flex-col gap-3">
      <section className="rounded-lg border p-3">
        <h4 className="mb-2 text-sm font-medium">Add Member to Role</h4>
        <input
          className={input}
          placeholder="Search org members..."
          value={search}
          onChange={(event) => {
            setSearch(event.target.value);
          }}
        />
        {results.length > 0 && (
          <ul className="mt-2 divide-y rounded-md border">
            {results.map((user) => (
              <li key={user.id} className="flex items-center gap-2 px-3 py-2 text-sm">
                <span className="flex-1">
                  {user.display_name}{' '}
                  <span className="text-muted-foreground">@{user.username}</span>
                </span>
                <button
                  type="button"
                  className="rounded-md border px-2 py-1"
                  onClick={() => void change(user.id, true)}
                >
                  Add
                </button>
              </li>
            ))}
          </ul>
        )}
      </section>
      <section>
        <h4 className="mb-2 text-sm font-medium">Members ({holders.length})</h4>
        {holders.length === 0 ? (
          <p className="text-sm text-muted-foreground">No members assigned to this role yet.</p>
        ) : (
          <ul className="divide-y rounded-lg border">
            {holders.map((holder) => (
              <li key={holder.userId} className="flex items-center gap-2 px-3 py-2 text-sm">
                <span className="flex-1">{holder.name}</span>
                <button
                  type="button"
                  className="rounded-md border px-2 py-1 text-destructive"
                  onClick={() => void change(holder.userId, false)}
                >
                  Remove
                </button>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}
