import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { RestClient } from '../api/restClient';
import type { OrgMember, UserRecord } from '../api/types';
import { authStore } from '../auth/authStore';
import { AppUsageRanking } from '../workspace/appUsage';
import { createOrgStore } from './orgStore';
import { OrgSettingsScreen } from './OrgSettingsScreen';

const user = (id: string, name: string): UserRecord => ({
  id,
  username: id,
  display_name: name,
  email: `${id}@acme.co`,
});
const users = [user('amina', 'Amina Said'), user('baraka', 'Baraka Ali')];

function setup(myRole: string, overrides: Partial<Record<keyof RestClient, unknown>> = {}) {
  let members: OrgMember[] = [
    { user_id: 'amina', role: myRole },
    { user_id: 'baraka', role: 'member' },
  ];
  const updateOrgMemberRole = vi.fn((_org: string, id: string, role: string) => {
    members = members.map((m) => (m.user_id === id ? { ...m, role } : m));
    return Promise.resolve({});
  });
  const register = vi.fn<(body: { username: string; password: string }) => Promise<unknown>>(() =>
    Promise.resolve({ user_id: 'juma' }),
  );
  const api = {
    listOrgMembers: vi.fn(() => Promise.resolve(members)),
    listOrgApps: vi.fn(() => Promise.resolve([])),
    listAppUsage: vi.fn(() => Promise.resolve([])),
    getUser: vi.fn((id: string) => Promise.resolve(users.find((u) => u.id === id))),
    getMemberRoles: vi.fn(() => Promise.resolve([])),
    listOrgPermissions: vi.fn(() => Promise.resolve([])),
    searchUsers: vi.fn(() => Promise.resolve([])),
    updateOrgMemberRole,
    register,
    addOrgMember: vi.fn(() => Promise.reject(new Error('Member limit reached'))),
    ...overrides,
  } as unknown as RestClient;
  const orgs = createOrgStore(api, new AppUsageRanking());
  authStore.setState({ userId: 'amina' });
  orgs.getState().setActiveOrg({ id: 'acme', name: 'Acme', slug: 'acme' });
  render(<OrgSettingsScreen api={api} orgs={orgs} />);
  return { updateOrgMemberRole, register };
}

afterEach(() => {
  localStorage.clear();
});

describe('organisation settings', () => {
  it('offers a non-admin only Members and General, with no add card and no row actions', async () => {
    setup('member');
    await screen.findByText('Baraka Ali');
    expect(screen.getAllByRole('tab').map((tab) => tab.textContent)).toEqual([
      'Members',
      'General',
    ]);
    expect(screen.queryByPlaceholderText('Search by username to add...')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Promote' })).toBeNull();
  });

  it('lets an admin promote others but not act on their own row', async () => {
    const { updateOrgMemberRole } = setup('admin');
    const row = await screen.findByTestId('member-baraka');
    await within(row).findByText('Baraka Ali');
    expect(within(await screen.findByTestId('member-amina')).queryByText('Remove')).toBeNull();
    await userEvent.click(within(row).getByRole('button', { name: 'Promote' }));
    expect(updateOrgMemberRole).toHaveBeenCalledWith('acme', 'baraka', 'admin');
    await within(row).findByRole('button', { name: 'Demote' });
  });

  it('says when an invited account was created but not added to the organisation', async () => {
    const { register } = setup('admin');
    await userEvent.type(
      await screen.findByPlaceholderText('Search by username to add...'),
      'Juma Hassan',
    );
    await userEvent.click(
      await screen.findByRole('button', { name: 'Register & Invite New Member' }),
    );
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByLabelText('First Name *')).toHaveValue('Juma');
    expect(within(dialog).getByLabelText('Last Name *')).toHaveValue('Hassan');
    await userEvent.type(within(dialog).getByLabelText('Email *'), 'juma@acme.co');
    await userEvent.click(within(dialog).getByText('Register & Add to Organization'));
    await waitFor(() => {
      expect(within(dialog).getByRole('alert')).toHaveTextContent(
        'The account was created but could not be added to the organization: Member limit reached',
      );
    });
    const sent = register.mock.calls[0]?.[0];
    expect(sent).toMatchObject({ username: 'juma', display_name: 'Juma Hassan' });
    expect(sent?.password).toHaveLength(36);
  });
});
