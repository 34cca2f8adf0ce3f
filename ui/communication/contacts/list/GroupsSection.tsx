import {
  ChevronDown,
  ChevronRight,
  MoreHorizontal,
  Pencil,
  Plus,
  Trash2,
  Users,
} from 'lucide-react';
import { useState } from 'react';
import { useStoreValue } from '../../../core/store/createStore';
import { FloatingMenu, MenuItem } from '../../shared/FloatingMenu';
import { contactsApi } from '../contactsApi';
import { GroupDialog } from '../groups/GroupDialog';
import { MembersDialog } from '../groups/MembersDialog';
import { chooseGroup, loadGroups } from '../loading';
import { contactsScreen } from '../screenState';
import type { ContactGroup } from '../types';

type Open =
  | { kind: 'menu'; group: ContactGroup; x: number; y: number }
  | { kind: 'edit'; group: ContactGroup | null }
  | { kind: 'members'; group: ContactGroup }
  | null;

const rowClass = (active: boolean) =>
  `flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm transition-colors ${
    active
      ? 'bg-primary/10 font-medium text-foreground'
      : 'text-muted-foreground hover:bg-muted hover:text-foreground'
  }`;

/** The collapsible list of contact groups under the search field. */
export function GroupsSection() {
  const groups = useStoreValue(contactsScreen, (state) => state.groups);
  const groupId = useStoreValue(contactsScreen, (state) => state.groupId);
  const [expanded, setExpanded] = useState(true);
  const [open, setOpen] = useState<Open>(null);

  const remove = async (group: ContactGroup) => {
    if (!window.confirm(`Delete group "${group.name}"?`)) return;
    try {
      await contactsApi().deleteContactGroup(group.id);
      if (contactsScreen.getState().groupId === group.id) void chooseGroup(null);
    } catch (error) {
      console.error('Failed to delete group:', error);
    }
    await loadGroups();
  };

  return (
    <section aria-label="Groups" className="flex flex-col gap-0.5">
      <div className="flex items-center justify-between">
        <button
          type="button"
          aria-expanded={expanded}
          onClick={() => {
            setExpanded(!expanded);
          }}
          className="flex items-center gap-1 text-xs font-semibold uppercase tracking-wide text-muted-foreground hover:text-foreground"
        >
          {expanded ? (
            <ChevronDown className="h-3.5 w-3.5" aria-hidden />
          ) : (
            <ChevronRight className="h-3.5 w-3.5" aria-hidden />
          )}
          Groups
        </button>
        <button
          type="button"
          title="Create group"
          aria-label="Create group"
          onClick={() => {
            setOpen({ kind: 'edit', group: null });
          }}
          className="rounded-md p-1 text-muted-foreground hover:bg-muted hover:text-foreground"
        >
          <Plus className="h-4 w-4" aria-hidden />
        </button>
      </div>
      {expanded ? (
        <div className="flex max-h-48 flex-col gap-0.5 overflow-y-auto">
          <button
            type="button"
            className={rowClass(groupId === null)}
            onClick={() => void chooseGroup(null)}
          >
            <Users className="h-3.5 w-3.5" aria-hidden />
            <span className="flex-1">All Contacts</span>
          </button>
          {groups.map((group) => (
            <div key={group.id} className="group flex items-center">
              <button
                type="button"
                className={rowClass(groupId === group.id)}
                onClick={() => void chooseGroup(group.id)}
              >
                <span
                  aria-hidden
                  className="h-2.5 w-2.5 shrink-0 rounded-full"
                  style={{ backgroundColor: group.color ?? '#4CAF50' }}
                />
                <span className="min-w-0 flex-1 truncate">{group.name}</span>
                <span className="text-xs tabular-nums text-muted-foreground">
                  {group.member_count ?? 0}
                </span>
              </button>
              <button
                type="button"
                title={`${group.name} options`}
                aria-label={`${group.name} options`}
                onClick={(event) => {
                  const box = event.currentTarget.getBoundingClientRect();
                  setOpen({ kind: 'menu', group, x: box.left, y: box.bottom + 4 });
                }}
                className="ml-0.5 rounded-md p-1 text-muted-foreground hover:bg-muted hover:text-foreground"
              >
                <MoreHorizontal className="h-4 w-4" aria-hidden />
              </button>
            </div>
          ))}
        </div>
      ) : null}
      {open?.kind === 'menu' ? (
        <FloatingMenu
          x={open.x}
          y={open.y}
          label={`${open.group.name} options`}
          onClose={() => {
            setOpen(null);
          }}
        >
          <MenuItem
            icon={<Pencil className="h-4 w-4" />}
            onSelect={() => {
              setOpen({ kind: 'edit', group: open.group });
            }}
          >
            Edit
          </MenuItem>
          <MenuItem
            icon={<Users className="h-4 w-4" />}
            onSelect={() => {
              setOpen({ kind: 'members', group: open.group });
            }}
          >
            Members
          </MenuItem>
          <MenuItem
            danger
            icon={<Trash2 className="h-4 w-4" />}
            onSelect={() => {
              const group = open.group;
              setOpen(null);
              void remove(group);
            }}
          >
            Delete
          </MenuItem>
        </FloatingMenu>
      ) : null}
      {open?.kind === 'edit' ? (
        <GroupDialog
          group={open.group}
          onClose={() => {
            setOpen(null);
          }}
          onSaved={() => {
            setOpen(null);
            void loadGroups();
          }}
        />
      ) : null}
      {open?.kind === 'members' ? (
        <MembersDialog
          group={open.group}
          onClose={() => {
            setOpen(null);
            void loadGroups();
            const chosen = contactsScreen.getState().groupId;
            if (chosen === open.group.id) void chooseGroup(chosen);
          }}
        />
      ) : null}
    </section>
  );
}
