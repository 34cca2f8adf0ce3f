import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import {
  orgCaller,
  seedAcme,
  startTestService,
  type TestService,
  type TestUser as User,
} from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

const call = orgCaller(() => service, 'api', '/sanarel/orgs');
const orgs = orgCaller(() => service, 'api', '/orgs');

/**
 * Acme with an installation category approved by an Engineer (baraka) and then a Manager
 * (neema); juma holds both roles; every one of them may work tasks.
 */
async function workshop() {
  const people = await seedAcme(service, ['baraka', 'neema', 'juma']);
  const { amina, orgId } = people;
  const role = async (name: string) => {
    const created = (await orgs(orgId, amina, 'POST', '/roles', { name }, 201)).body;
    await orgs(
      orgId,
      amina,
      'PUT',
      `/roles/${created.id}/permissions`,
      {
        permission_ids: ['sanarel.tasks.read'],
      },
      204,
    );
    return created.id as string;
  };
  const engineer = await role('Engineer');
  const manager = await role('Manager');
  const give = (user: User, roleIds: string[]) =>
    orgs(orgId, amina, 'PUT', `/members/${user.id}/roles`, { role_ids: roleIds }, 204);
  await give(people.baraka, [engineer]);
  await give(people.neema, [manager]);
  await give(people.juma, [engineer, manager]);
  const category = (
    await call(
      orgId,
      amina,
      'POST',
      '/task-categories',
      { name: 'Installation', code: 'installation' },
      201,
    )
  ).body;
  await call(
    orgId,
    amina,
    'PUT',
    `/task-categories/${category.id}/approval-config`,
    {
      is_enabled: true,
      steps: [
        { role_name: 'engineer', step_order: 1, is_required: true },
        { role_name: 'Manager', step_order: 2, is_required: true },
      ],
    },
    200,
  );
  const newTask = async (name = 'Install X-ray') =>
    (await call(orgId, amina, 'POST', '/tasks', { name, category_id: category.id }, 201)).body;
  return { ...people, category, newTask };
}

const decide = (orgId: string, user: User, taskId: string, body: object, expected?: number) =>
  call(orgId, user, 'POST', `/tasks/${taskId}/approvals`, body, expected);

describe('approval chains', () => {
  test('steps are decided in order by members holding their role; rejection ends the chain', async () => {
    const { orgId, amina, baraka, neema, newTask, category } = await workshop();
    const config = (
      await call(
        orgId,
        amina,
        'GET',
        `/task-categories/${category.id}/approval-config`,
        undefined,
        200,
      )
    ).body;
    assert.deepEqual(
      config.steps.map((step: any) => [step.role_name, step.step_order]),
      [
        ['Engineer', 1],
        ['Manager', 2],
      ],
    );
    assert.equal(category.code, 'INSTALLATION');

    const task = await newTask();
    assert.equal(task.current_step_role, 'Engineer');
    assert.equal(task.approval_status, 'PENDING');
    assert.deepEqual(
      task.approvals.map((step: any) => step.status),
      ['PENDING', 'PENDING'],
    );

    // The manager cannot decide the engineer's step; the admin does not hold the role either.
    const refused = await decide(orgId, neema, task.id, { status: 'APPROVED' }, 403);
    assert.match(refused.body.error, /role "Engineer"/);
    await decide(orgId, amina, task.id, { status: 'APPROVED' }, 403);

    const recommended = (
      await decide(orgId, baraka, task.id, { status: 'APPROVED', comments: ' Looks fine ' }, 200)
    ).body;
    assert.equal(recommended.current_step_role, 'Manager');
    assert.deepEqual(
      recommended.approvals.map((step: any) => [step.status, step.approver_id, step.comments]),
      [
        ['APPROVED', baraka.id, 'Looks fine'],
        ['PENDING', null, null],
      ],
    );
    await decide(orgId, baraka, task.id, { status: 'APPROVED' }, 403);

    const approved = (await decide(orgId, neema, task.id, { status: 'APPROVED' }, 200)).body;
    assert.equal(approved.approval_status, 'APPROVED');
    assert.equal(approved.current_step_role, null);
    await decide(orgId, neema, task.id, { status: 'APPROVED' }, 409);

    const second = await newTask('Install autoclave');
    const rejected = (
      await decide(orgId, baraka, second.id, { status: 'REJECTED', comments: 'No power' }, 200)
    ).body;
    assert.equal(rejected.approval_status, 'REJECTED');
    assert.equal(rejected.current_step_role, null);
    const after = await decide(orgId, neema, second.id, { status: 'APPROVED' }, 409);
    assert.match(after.body.error, /rejected/);
    const steps = (await call(orgId, amina, 'GET', `/tasks/${second.id}/approvals`, undefined, 200))
      .body;
    assert.deepEqual(
      steps.map((step: any) => step.status),
      ['REJECTED', 'PENDING'],
    );
  });

  test('a task approved twice at once advances one step', async () => {
    const { orgId, juma, newTask } = await workshop();
    for (const withStep of [true, false]) {
      const task = await newTask(`Twice ${String(withStep)}`);
      const body = { status: 'APPROVED', ...(withStep ? { step_id: task.approvals[0].id } : {}) };
      const answers = await Promise.all([
        decide(orgId, juma, task.id, body),
        decide(orgId, juma, task.id, body),
      ]);
      assert.deepEqual(answers.map((answer) => answer.status).sort(), [200, 409]);
      const steps = (await call(orgId, juma, 'GET', `/tasks/${task.id}/approvals`, undefined, 200))
        .body;
      assert.deepEqual(
        steps.map((step: any) => step.status),
        ['APPROVED', 'PENDING'],
      );
    }
  });

  test('a workflow naming an unknown role is refused and the old one stays', async () => {
    const { orgId, amina, category } = await workshop();
    const answer = await call(
      orgId,
      amina,
      'PUT',
      `/task-categories/${category.id}/approval-config`,
      {
        is_enabled: true,
        steps: [{ role_name: 'Wizard', step_order: 1, is_required: true }],
      },
      400,
    );
    assert.match(answer.body.error, /Wizard/);
    const config = (
      await call(
        orgId,
        amina,
        'GET',
        `/task-categories/${category.id}/approval-config`,
        undefined,
        200,
      )
    ).body;
    assert.equal(config.steps.length, 2);
  });
});

describe('the board', () => {
  test('moves renumber both columns densely; positions are clamped; bad input changes nothing', async () => {
    const { orgId, amina } = await seedAcme(service, []);
    const ids: string[] = [];
    for (const name of ['A', 'B', 'C', 'D']) {
      ids.push((await call(orgId, amina, 'POST', '/tasks', { name }, 201)).body.id);
    }
    const columns = async () => {
      const board = (await call(orgId, amina, 'GET', '/tasks/kanban', undefined, 200)).body;
      return Object.fromEntries(
        Object.entries(board).map(([key, list]) => [
          key,
          (list as any[]).map((task) => `${task.name}${task.position}`),
        ]),
      );
    };
    const move = (name: string, status: string, position: number, expected = 200) =>
      call(
        orgId,
        amina,
        'PATCH',
        '/tasks/reorder',
        { task_id: ids['ABCD'.indexOf(name)], status, position },
        expected,
      );

    await move('D', 'PENDING', 0);
    assert.deepEqual((await columns()).pending, ['D0', 'A1', 'B2', 'C3']);
    await move('A', 'IN_PROGRESS', -5);
    await move('B', 'IN_PROGRESS', 10_000_000_000);
    await move('C', 'IN_PROGRESS', 0);
    assert.deepEqual(await columns(), {
      pending: ['D0'],
      in_progress: ['C0', 'A1', 'B2'],
      completed: [],
      cancelled: [],
    });
    await move('A', 'IN_PROGRESS', 2);
    assert.deepEqual((await columns()).in_progress, ['C0', 'B1', 'A2']);

    const before = await columns();
    for (const [body, pattern] of [
      [{ task_id: ids[0], status: 'ARCHIVED', position: 0 }, /"status" must be one of/],
      [{ task_id: ids[0], status: 'PENDING', position: 1.5 }, /whole number/],
      [{ task_id: 'nope', status: 'PENDING', position: 0 }, /No task/],
    ] as const) {
      const answer = await call(orgId, amina, 'PATCH', '/tasks/reorder', body);
      assert.ok(answer.status === 400 || answer.status === 404, JSON.stringify(answer.body));
      assert.match(answer.body.error, pattern);
    }
    assert.deepEqual(await columns(), before);

    await call(orgId, amina, 'POST', '/tasks/bulk-delete', { task_ids: [ids[3]] }, 200);
    assert.deepEqual((await columns()).cancelled, ['D0']);
    assert.deepEqual((await columns()).pending, []);
  });

  test('names are required and bounded; a member without the task permission is refused', async () => {
    const { orgId, amina, baraka } = await seedAcme(service, ['baraka']);
    for (const name of ['', '   ', 'x'.repeat(201)]) {
      const answer = await call(orgId, amina, 'POST', '/tasks', { name }, 400);
      assert.match(answer.body.error, /"name"/);
    }
    await call(orgId, amina, 'POST', '/tasks', { name: 'Fine', assignee_id: 'stranger' }, 400);
    assert.equal((await call(orgId, amina, 'GET', '/tasks', undefined, 200)).body.total, 0);
    await call(orgId, baraka, 'GET', '/tasks', undefined, 403);
  });
});

describe('installation tasks', () => {
  test('completing with the form creates the installation once and links it', async () => {
    const { orgId, amina, category } = await workshop();
    await call(orgId, amina, 'POST', '/geo/seed-tanzania', {}, 200);
    const district = (await call(orgId, amina, 'GET', '/districts', undefined, 200)).body[0];
    const facility = (
      await call(
        orgId,
        amina,
        'POST',
        '/facilities',
        { name: 'Amana Hospital', district_id: district.id },
        201,
      )
    ).body;
    const machine = (await call(orgId, amina, 'POST', '/machines', { name: 'Autoclave' }, 201))
      .body;
    const task = (
      await call(
        orgId,
        amina,
        'POST',
        '/tasks',
        { name: 'Install autoclave', category_id: category.id },
        201,
      )
    ).body;
    const installationCount = async () =>
      (await call(orgId, amina, 'GET', '/installations', undefined, 200)).body.total;

    // An incomplete form: the task completes without an installation; asking again says why.
    await call(
      orgId,
      amina,
      'PUT',
      `/tasks/${task.id}`,
      { form_data: { facility_id: facility.id } },
      200,
    );
    const completed = (
      await call(orgId, amina, 'PUT', `/tasks/${task.id}`, { status: 'COMPLETED' }, 200)
    ).body;
    assert.equal(completed.status, 'COMPLETED');
    assert.deepEqual(completed.facility_machines, []);
    const missing = await call(
      orgId,
      amina,
      'PUT',
      `/tasks/${task.id}`,
      { status: 'COMPLETED' },
      400,
    );
    assert.match(missing.body.error, /machine_id/);
    assert.equal(await installationCount(), 0);

    const form = {
      facility_id: facility.id,
      machine_id: machine.id,
      warranty_period: 24,
      warranty_start_date: '2026-01-31',
      report_text: '<p>Done</p>',
    };
    await call(orgId, amina, 'PUT', `/tasks/${task.id}`, { form_data: form }, 200);
    const linked = (
      await call(orgId, amina, 'PUT', `/tasks/${task.id}`, { status: 'COMPLETED' }, 200)
    ).body;
    assert.deepEqual(
      linked.facility_machines.map((one: any) => [one.facility_name, one.machine_name]),
      [['Amana Hospital', 'Autoclave']],
    );
    await call(orgId, amina, 'PUT', `/tasks/${task.id}`, { status: 'COMPLETED' }, 200);
    assert.equal(await installationCount(), 1);
    const installation = (
      await call(
        orgId,
        amina,
        'GET',
        `/installations/${linked.facility_machines[0].id}`,
        undefined,
        200,
      )
    ).body;
    assert.equal(installation.warranty_end_date, '2028-01-31');
    // Once created, the form is closed.
    await call(orgId, amina, 'PUT', `/tasks/${task.id}`, { form_data: form }, 400);
  });
});
