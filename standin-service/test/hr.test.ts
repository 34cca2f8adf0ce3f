import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { inclusiveDays } from '../src/core/dates.ts';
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

/** Acme: amina (admin), baraka and neema (members with no HR rights yet); zawadi runs another organisation. */
const acme = () => seedAcme(service, ['baraka', 'neema']);

const call = orgCaller(() => service, 'api', '/hr/orgs');

const VIEWER = [
  'hr.employees.read',
  'hr.departments.read',
  'hr.attendance.read',
  'hr.leave.read',
  'hr.leave.apply',
  'hr.documents.read',
];

/** The register after syncing the members, a 5-day annual leave type and an open one. */
async function withLeave() {
  const people = await acme();
  const { amina, orgId } = people;
  await call(orgId, amina, 'POST', '/employees/sync-members', undefined, 200);
  const register = (await call(orgId, amina, 'GET', '/employees', undefined, 200)).body;
  const employeeOf = (user: User) => register.find((one: any) => one.user_id === user.id);
  const annual = (
    await call(
      orgId,
      amina,
      'POST',
      '/leave-types',
      { name: 'Annual Leave', days_per_year: 5 },
      201,
    )
  ).body;
  const unpaid = (
    await call(
      orgId,
      amina,
      'POST',
      '/leave-types',
      { name: 'Unpaid Leave', days_per_year: 0, is_paid: false },
      201,
    )
  ).body;
  return { ...people, register, employeeOf, annual, unpaid };
}

describe('leave days', () => {
  test('count calendar days whatever the time zone, and none for an end before the start', () => {
    const cases: [string, string, number][] = [
      ['2025-03-10', '2025-03-10', 1],
      ['2025-03-10', '2025-03-14', 5],
      ['2025-03-29', '2025-04-02', 5], // over the European clock change
      ['2024-02-28', '2024-03-01', 3], // leap year
      ['2025-03-14', '2025-03-10', 0],
    ];
    for (const [start, end, days] of cases)
      assert.equal(inclusiveDays(start, end), days, `${start}..${end}`);
  });
});

describe('leave requests', () => {
  test('follow the entitlement through approval and recall', async () => {
    const { amina, neema, orgId, employeeOf, annual, unpaid } = await withLeave();
    await call(orgId, amina, 'PUT', `/staff/${neema.id}`, { permissions: VIEWER }, 200);
    const me = employeeOf(neema);
    const usage = async () =>
      (
        await call(
          orgId,
          neema,
          'GET',
          `/leave-usage?employee_id=${me.id}&leave_type_id=${annual.id}&year=2027`,
          undefined,
          200,
        )
      ).body;
    const apply = (start: string, end: string, type = annual.id) =>
      call(orgId, neema, 'POST', '/leave-requests', {
        employee_id: me.id,
        leave_type_id: type,
        start_date: start,
        end_date: end,
        days_requested: 1,
      });

    const leave = await apply('2027-03-10', '2027-03-12');
    assert.equal(leave.status, 201, JSON.stringify(leave.body));
    assert.equal(leave.body.days_requested, 3, 'the service counts the days itself');
    assert.deepEqual([(await usage()).pending_days, (await usage()).remaining_days], [3, 2]);

    const refusals: [string, string, number, RegExp][] = [
      ['2027-04-01', '2027-04-03', 400, /Exceeds available balance\. Only 2 days remaining\./],
      ['2027-03-12', '2027-03-13', 409, /overlaps another request from 2027-03-10 to 2027-03-12/],
      ['2027-05-02', '2027-05-01', 400, /ends before it starts/],
      ['2027-12-30', '2028-01-02', 400, /over the end of the year/],
      ['2027-02-30', '2027-03-01', 400, /must be a date/],
    ];
    for (const [start, end, status, message] of refusals) {
      const answer = await apply(start, end);
      assert.equal(answer.status, status, `${start}..${end}`);
      assert.match(answer.body.error, message);
    }
    // A type with no fixed entitlement never blocks.
    assert.equal((await apply('2027-06-01', '2027-06-30', unpaid.id)).status, 201);

    await call(orgId, neema, 'PUT', `/leave-requests/${leave.body.id}/approve`, undefined, 403);
    const approved = await call(
      orgId,
      amina,
      'PUT',
      `/leave-requests/${leave.body.id}/approve`,
      undefined,
      200,
    );
    assert.equal(approved.body.status, 'approved');
    assert.deepEqual([(await usage()).approved_days, (await usage()).remaining_days], [3, 2]);
    await call(orgId, amina, 'PUT', `/leave-requests/${leave.body.id}/reject`, {}, 409);
    const recalled = await call(
      orgId,
      amina,
      'PUT',
      `/leave-requests/${leave.body.id}/recall`,
      undefined,
      200,
    );
    assert.equal(recalled.body.status, 'cancelled');
    assert.deepEqual([(await usage()).approved_days, (await usage()).remaining_days], [0, 5]);
  });

  test('may be made for oneself with "apply" and for others only with "write"', async () => {
    const { amina, baraka, neema, orgId, employeeOf, annual } = await withLeave();
    await call(orgId, amina, 'PUT', `/staff/${neema.id}`, { permissions: VIEWER }, 200);
    const body = (user: User) => ({
      employee_id: employeeOf(user).id,
      leave_type_id: annual.id,
      start_date: '2027-01-05',
      end_date: '2027-01-05',
    });
    await call(orgId, baraka, 'POST', '/leave-requests', body(baraka), 403);
    await call(orgId, neema, 'POST', '/leave-requests', body(baraka), 403);
    await call(orgId, amina, 'POST', '/leave-requests', body(baraka), 201);
    const mine = (await call(orgId, baraka, 'GET', '/leave-requests', undefined, 200)).body;
    assert.equal(mine.length, 1, 'a member sees their own requests');
  });
});

describe('the register', () => {
  test('refuses duplicates and bad dates, and keeps other organisations out', async () => {
    const { amina, zawadi, orgId, otherOrgId } = await acme();
    const first = await call(
      orgId,
      amina,
      'POST',
      '/employees',
      {
        employee_number: 'EMP-100',
        first_name: 'Halima',
        last_name: 'Said',
        email: 'halima@acme.example',
        phone: '',
      },
      201,
    );
    assert.equal(first.body.phone, null, 'empty text is stored as nothing');
    const refusals: [Record<string, unknown>, number, RegExp][] = [
      [{ employee_number: 'emp-100', email: 'other@acme.example' }, 409, /employee number/],
      [{ employee_number: 'EMP-101', email: 'HALIMA@acme.example' }, 409, /e-mail address/],
      [{ employee_number: 'EMP-101', hire_date: '12/03/2024' }, 400, /hire_date/],
    ];
    for (const [fields, status, message] of refusals) {
      const answer = await call(
        orgId,
        amina,
        'POST',
        '/employees',
        { first_name: 'A', last_name: 'B', ...fields },
        status,
      );
      assert.match(answer.body.error, message);
    }
    assert.equal((await call(orgId, amina, 'GET', '/employees', undefined, 200)).body.length, 1);
    const id = first.body.id;
    await call(otherOrgId, zawadi, 'GET', `/employees/${id}`, undefined, 404);
    await call(otherOrgId, zawadi, 'DELETE', `/employees/${id}`, undefined, 404);
    await call(orgId, zawadi, 'GET', '/employees', undefined, 403);
  });

  test('clocks in and out once a day and lists leave days beside the clock records', async () => {
    const { amina, orgId, register, employeeOf, annual } = await withLeave();
    const me = employeeOf(amina);
    await call(orgId, amina, 'POST', '/attendance/clock-out', { employee_id: me.id }, 400);
    await call(
      orgId,
      amina,
      'POST',
      '/attendance/clock-in',
      { employee_id: me.id, notes: 'Early start' },
      201,
    );
    await call(orgId, amina, 'POST', '/attendance/clock-in', { employee_id: me.id }, 409);
    await call(orgId, amina, 'POST', '/attendance/clock-out', { employee_id: me.id }, 200);
    const today = (await call(orgId, amina, 'GET', '/attendance', undefined, 200)).body;
    const mine = today.find((one: any) => one.employee_id === me.id);
    assert.ok(mine.clock_in && mine.clock_out);
    assert.equal(today.length, register.length, 'the others are listed as absent');

    const other = register.find((one: any) => one.id !== me.id);
    const date = mine.date as string;
    const leave = await call(
      orgId,
      amina,
      'POST',
      '/leave-requests',
      { employee_id: other.id, leave_type_id: annual.id, start_date: date, end_date: date },
      201,
    );
    await call(orgId, amina, 'PUT', `/leave-requests/${leave.body.id}/approve`, undefined, 200);
    const rows = (
      await call(
        orgId,
        amina,
        'GET',
        `/attendance?date_from=${date}&date_to=${date}&employee_id=${other.id}`,
        undefined,
        200,
      )
    ).body;
    assert.deepEqual(
      rows.map((one: any) => [one.status, one.leave_type_name, one.leave_days]),
      [['on_leave', 'Annual Leave', 1]],
    );
    const summary = (
      await call(
        orgId,
        amina,
        'GET',
        `/attendance/summary?date_from=${date}&date_to=${date}`,
        undefined,
        200,
      )
    ).body;
    assert.equal(summary.on_leave, 1);
    await call(
      orgId,
      amina,
      'GET',
      `/attendance?date_from=${date}&date_to=2000-01-01`,
      undefined,
      400,
    );
  });
});
