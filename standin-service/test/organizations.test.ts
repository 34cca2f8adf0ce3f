import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { startTestService, type TestService } from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

async function orgWithMember() {
  const { boss, worker, stranger } = await service.users('boss', 'worker', 'stranger');
  const created = await service.api('POST', '/orgs', {
    token: boss!.token,
    body: { name: 'Kilimo Co', slug: 'kilimo-co' },
  });
  assert.equal(created.status, 201);
  assert.equal(created.body.role, 'admin');
  const orgId: string = created.body.id;
  const added = await service.api('POST', `/orgs/${orgId}/members`, {
    token: boss!.token,
    body: { user_id: worker!.id, role: 'member' },
  });
  assert.equal(added.status, 201);
  return { boss: boss!, worker: worker!, stranger: stranger!, orgId };
}

describe('organisations and members', () => {
  test('the creator is admin; members see the organisation, outsiders do not', async () => {
    const { boss, worker, stranger, orgId } = await orgWithMember();
    const listed = await service.api('GET', '/orgs', { token: worker.token });
    assert.deepEqual(
      listed.body.map((org: { slug: string; role: string }) => [org.slug, org.role]),
      [['kilimo-co', 'member']],
    );
    const membersList = await service.api('GET', `/orgs/${orgId}/members`, { token: worker.token });
    assert.deepEqual(
      membersList.body.map((member: { username: string; role: string }) => [
        member.username,
        member.role,
      ]),
      [
        ['boss', 'admin'],
        ['worker', 'member'],
      ],
    );
    assert.equal(
      (await service.api('GET', `/orgs/${orgId}`, { token: stranger.token })).status,
      403,
    );
    assert.equal(
      (await service.api('GET', '/orgs/no-such-org', { token: boss.token })).status,
      404,
    );
    const taken = await service.api('POST', '/orgs', {
      token: stranger.token,
      body: { name: 'Copy', slug: 'kilimo-co' },
    });
    assert.equal(taken.status, 409);
  });

  test('only admins change members, and the last admin stays', async () => {
    const { boss, worker, stranger, orgId } = await orgWithMember();
    const byMember = await service.api('POST', `/orgs/${orgId}/members`, {
      token: worker.token,
      body: { user_id: stranger.id, role: 'member' },
    });
    assert.equal(byMember.status, 403);
    assert.equal(byMember.body.error, 'Only organization admins can do this.');

    const demoteSelf = await service.api('PUT', `/orgs/${orgId}/members/${boss.id}/role`, {
      token: boss.token,
      body: { role: 'member' },
    });
    assert.equal(demoteSelf.status, 409);

    const promote = await service.api('PUT', `/orgs/${orgId}/members/${worker.id}/role`, {
      token: boss.token,
      body: { role: 'admin' },
    });
    assert.equal(promote.body.role, 'admin');
    const leave = await service.api('DELETE', `/orgs/${orgId}/members/${boss.id}`, {
      token: boss.token,
    });
    assert.equal(leave.status, 204);
    assert.equal((await service.api('GET', `/orgs/${orgId}`, { token: boss.token })).status, 403);
  });
});

describe('roles and permissions', () => {
  test('a member holds the permissions of their roles plus their own; admins hold all', async () => {
    const { boss, worker, orgId } = await orgWithMember();
    const catalogue = await service.api('GET', `/orgs/${orgId}/permissions`, {
      token: worker.token,
    });
    const helpdesk = catalogue.body.find(
      (group: { module: string }) => group.module === 'helpdesk',
    );
    assert.equal(helpdesk.source_type, 'core');
    assert.ok(
      helpdesk.permissions.some(
        (entry: { id: string; permission: string }) =>
          entry.id === 'helpdesk.tickets.close' && entry.permission === 'tickets.close',
      ),
    );
    const allIds = catalogue.body.flatMap((group: { permissions: { id: string }[] }) =>
      group.permissions.map((entry) => entry.id),
    );

    const role = await service.api('POST', `/orgs/${orgId}/roles`, {
      token: boss.token,
      body: { name: 'Agent', description: 'Works tickets' },
    });
    assert.equal(role.status, 201);
    const roleId: string = role.body.id;
    const setPermissions = await service.api('PUT', `/orgs/${orgId}/roles/${roleId}/permissions`, {
      token: boss.token,
      body: { permission_ids: ['helpdesk.tickets.assign', 'helpdesk.tickets.close'] },
    });
    assert.equal(setPermissions.status, 204);
    await service.api('PUT', `/orgs/${orgId}/members/${worker.id}/roles`, {
      token: boss.token,
      body: { role_ids: [roleId] },
    });
    await service.api('PUT', `/orgs/${orgId}/members/${worker.id}/permissions`, {
      token: boss.token,
      body: { permission_ids: ['contracts.contracts.read'] },
    });

    const held = await service.api('GET', `/orgs/${orgId}/members/${worker.id}/permissions`, {
      token: worker.token,
    });
    assert.deepEqual(held.body.map((entry: { id: string }) => entry.id).sort(), [
      'contracts.contracts.read',
      'helpdesk.tickets.assign',
      'helpdesk.tickets.close',
    ]);
    const bossHeld = await service.api('GET', `/orgs/${orgId}/members/${boss.id}/permissions`, {
      token: boss.token,
    });
    assert.equal(bossHeld.body.length, allIds.length);

    const listed = await service.api('GET', `/orgs/${orgId}/roles`, { token: boss.token });
    const agent = listed.body.find((entry: { id: string }) => entry.id === roleId);
    assert.deepEqual([agent.permission_count, agent.member_count], [2, 1]);

    // Deleting the role takes its permissions away from its members.
    await service.api('DELETE', `/orgs/${orgId}/roles/${roleId}`, { token: boss.token });
    const after = await service.api('GET', `/orgs/${orgId}/members/${worker.id}/permissions`, {
      token: worker.token,
    });
    assert.deepEqual(
      after.body.map((entry: { id: string }) => entry.id),
      ['contracts.contracts.read'],
    );
  });

  test('protected roles, unknown permissions and outsiders are refused', async () => {
    const { boss, worker, orgId } = await orgWithMember();
    const roles = await service.api('GET', `/orgs/${orgId}/roles`, { token: boss.token });
    const protectedRole = roles.body.find((role: { is_protected: boolean }) => role.is_protected);
    const cases: Array<[string, string, string, unknown, number]> = [
      ['delete protected', 'DELETE', `/orgs/${orgId}/roles/${protectedRole.id}`, undefined, 403],
      ['rename protected', 'PUT', `/orgs/${orgId}/roles/${protectedRole.id}`, { name: 'X' }, 403],
      [
        'unknown permission',
        'PUT',
        `/orgs/${orgId}/members/${worker.id}/permissions`,
        { permission_ids: ['pos.nope'] },
        400,
      ],
      [
        'role of another org',
        'PUT',
        `/orgs/${orgId}/members/${worker.id}/roles`,
        { role_ids: ['x'] },
        404,
      ],
      ['duplicate role name', 'POST', `/orgs/${orgId}/roles`, { name: protectedRole.name }, 409],
    ];
    for (const [name, method, path, body, status] of cases) {
      const answer = await service.api(method, path, { token: boss.token, body });
      assert.equal(answer.status, status, name);
      assert.equal(typeof answer.body.error, 'string', name);
    }
    const peek = await service.api('GET', `/orgs/${orgId}/members/${boss.id}/permissions`, {
      token: worker.token,
    });
    assert.equal(peek.status, 403, "a member cannot read another member's permissions");
  });
});
