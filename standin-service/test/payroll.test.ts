import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { computePay, paye, type PayComponent } from '../src/areas/payroll/statutory.ts';
import {
  orgCaller,
  seedAcme,
  startTestService,
  type TestService,
  type TestUser as User,
} from './helpers.ts';

// Payslips worked out by hand from the statutory table (monthly, whole shillings): NSSF 10% of
// gross, NHIF 3% of base, PAYE on gross less NSSF by the resident bands (0 to 270,000 nil; 8% to
// 520,000; 20,000 + 20% to 760,000; 68,000 + 25% to 1,000,000; 128,000 + 30% above).
const HAND_WORKED: {
  name: string;
  base: number;
  components?: PayComponent[];
  loan?: number;
  gross: number;
  nssf: number;
  nhif: number;
  paye: number;
  loanPaid?: number;
  net: number;
}[] = [
  {
    name: 'below the first band',
    base: 250_000,
    gross: 250_000,
    nssf: 25_000,
    nhif: 7_500,
    paye: 0,
    net: 217_500,
  },
  {
    name: 'taxable income at 270,000',
    base: 300_000,
    gross: 300_000,
    nssf: 30_000,
    nhif: 9_000,
    paye: 0,
    net: 261_000,
  },
  {
    name: 'inside the 8% band, with a fixed deduction',
    base: 400_000,
    components: [
      { name: 'Welfare', component_type: 'deduction', amount: 10_000, is_percentage: false },
    ],
    gross: 400_000,
    nssf: 40_000,
    nhif: 12_000,
    paye: 7_200,
    net: 330_800,
  },
  {
    name: 'taxable income at 520,000',
    base: 577_778,
    gross: 577_778,
    nssf: 57_778,
    nhif: 17_333,
    paye: 20_000,
    net: 482_667,
  },
  {
    name: 'taxable income at 760,000',
    base: 844_444,
    gross: 844_444,
    nssf: 84_444,
    nhif: 25_333,
    paye: 68_000,
    net: 666_667,
  },
  {
    name: 'taxable income at 1,000,000',
    base: 1_111_111,
    gross: 1_111_111,
    nssf: 111_111,
    nhif: 33_333,
    paye: 128_000,
    net: 838_667,
  },
  {
    name: 'a high earner',
    base: 5_000_000,
    gross: 5_000_000,
    nssf: 500_000,
    nhif: 150_000,
    paye: 1_178_000,
    net: 3_172_000,
  },
  {
    name: 'a 10% allowance and a loan',
    base: 1_000_000,
    components: [{ name: 'Housing', component_type: 'allowance', amount: 10, is_percentage: true }],
    loan: 150_000,
    gross: 1_100_000,
    nssf: 110_000,
    nhif: 30_000,
    paye: 125_500,
    loanPaid: 150_000,
    net: 684_500,
  },
  {
    name: 'a loan larger than the pay left',
    base: 250_000,
    loan: 300_000,
    gross: 250_000,
    nssf: 25_000,
    nhif: 7_500,
    paye: 0,
    loanPaid: 217_500,
    net: 0,
  },
];

describe('the statutory computation', () => {
  test('matches the hand-worked payslips', () => {
    for (const row of HAND_WORKED) {
      const pay = computePay({
        base: row.base,
        frequency: 'monthly',
        components: row.components ?? [],
        loans: row.loan === undefined ? [] : [{ id: 'loan', amount: row.loan }],
      });
      assert.deepEqual(
        [pay.gross_salary, pay.nssf, pay.nhif, pay.paye, pay.loan_deduction, pay.net_salary],
        [row.gross, row.nssf, row.nhif, row.paye, row.loanPaid ?? 0, row.net],
        row.name,
      );
    }
  });

  test('scales the monthly bands to weekly pay', () => {
    // 270,000 a month is 62,308 a week: a weekly taxable 100,000 pays 8% of 37,692.
    assert.equal(paye(100_000, 'weekly'), 3_015);
    assert.equal(paye(62_000, 'weekly'), 0);
  });

  test('refuses pay whose fixed deductions exceed it', () => {
    assert.throws(
      () =>
        computePay({
          base: 100_000,
          frequency: 'monthly',
          components: [
            { name: 'Canteen', component_type: 'deduction', amount: 95_000, is_percentage: false },
          ],
        }),
      /exceed the gross pay/,
    );
  });
});

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

const acme = () => seedAcme(service, ['baraka']);

const call = orgCaller(() => service, 'api', '/payroll/orgs');

async function structure(
  orgId: string,
  user: User,
  employeeId: string,
  base: number | string,
  extra = {},
) {
  return (
    await call(
      orgId,
      user,
      'POST',
      '/salary-structures',
      {
        employee_id: employeeId,
        employee_name: `Employee ${employeeId}`,
        base_salary: base,
        ...extra,
      },
      201,
    )
  ).body;
}

const MONTH = { period_start: '2026-11-01', period_end: '2026-11-30', frequency: 'monthly' };

describe('payroll runs', () => {
  test('a run pays each structure, repays loans on approval and adds up', async () => {
    const { amina, orgId } = await acme();
    await structure(orgId, amina, 'EMP-001', 250_000);
    const second = await structure(orgId, amina, 'EMP-002', 1_000_000);
    await call(
      orgId,
      amina,
      'POST',
      `/salary-structures/${second.id}/components`,
      {
        name: 'Housing',
        component_type: 'allowance',
        amount: 10,
        is_percentage: true,
      },
      201,
    );
    await structure(orgId, amina, 'EMP-003', 5_000_000);
    await structure(orgId, amina, 'EMP-004', 900_000, { frequency: 'weekly' });
    const loan = (
      await call(
        orgId,
        amina,
        'POST',
        '/loans',
        {
          employee_id: 'EMP-002',
          principal: 200_000,
          monthly_deduction: 150_000,
          currency: 'TZS',
        },
        201,
      )
    ).body;

    const run = (await call(orgId, amina, 'POST', '/payroll-runs', MONTH, 201)).body;
    assert.equal(run.status, 'draft');
    assert.equal(run.employee_count, 3, 'the weekly structure is not in a monthly run');
    const slips = (
      await call(orgId, amina, 'GET', `/payroll-runs/${run.id}/payslips`, undefined, 200)
    ).body;
    assert.deepEqual(
      slips.map((slip: any) => [slip.employee_id, slip.net_salary, slip.loan_deduction]),
      [
        ['EMP-001', 217_500, 0],
        ['EMP-002', 684_500, 150_000],
        ['EMP-003', 3_172_000, 0],
      ],
    );
    assert.equal(run.total_net, 217_500 + 684_500 + 3_172_000);
    assert.equal(run.total_gross, 250_000 + 1_100_000 + 5_000_000);
    assert.equal(run.total_deductions, run.total_gross - run.total_net);
    const detail = (await call(orgId, amina, 'GET', `/payslips/${slips[1].id}`, undefined, 200))
      .body;
    assert.deepEqual(detail.earnings, [{ name: 'Housing', amount: 100_000 }]);

    await call(orgId, amina, 'PUT', `/payroll-runs/${run.id}/approve`, undefined, 200);
    const after = (await call(orgId, amina, 'GET', '/loans', undefined, 200)).body;
    assert.equal(after.find((one: any) => one.id === loan.id).balance, 50_000);
    await call(orgId, amina, 'PUT', `/payroll-runs/${run.id}/cancel`, undefined, 409);

    // The next month repays what is left of the loan and completes it.
    const next = (
      await call(
        orgId,
        amina,
        'POST',
        '/payroll-runs',
        {
          ...MONTH,
          period_start: '2026-12-01',
          period_end: '2026-12-31',
        },
        201,
      )
    ).body;
    await call(orgId, amina, 'PUT', `/payroll-runs/${next.id}/approve`, undefined, 200);
    const repaid = (await call(orgId, amina, 'GET', '/loans?status=completed', undefined, 200))
      .body;
    assert.deepEqual(
      repaid.map((one: any) => [one.id, one.balance]),
      [[loan.id, 0]],
    );
  });

  test('refuses bad runs and leaves nothing half made', async () => {
    const { amina, orgId } = await acme();
    const cases: [unknown, number, RegExp][] = [
      [{ ...MONTH, period_end: '2026-10-31' }, 400, /ends before it starts/],
      [{ ...MONTH, period_start: '2026-11-31' }, 400, /must be a date/],
      [MONTH, 400, /No active TZS salary structures/],
    ];
    for (const [body, status, message] of cases) {
      const answer = await call(orgId, amina, 'POST', '/payroll-runs', body, status);
      assert.match(answer.body.error, message);
    }
    await structure(orgId, amina, 'EMP-001', 400_000);
    const broke = await structure(orgId, amina, 'EMP-002', 100_000);
    await call(
      orgId,
      amina,
      'POST',
      `/salary-structures/${broke.id}/components`,
      {
        name: 'Canteen',
        component_type: 'deduction',
        amount: 95_000,
      },
      201,
    );
    const refused = await call(orgId, amina, 'POST', '/payroll-runs', MONTH, 400);
    assert.match(refused.body.error, /EMP-002/);
    assert.deepEqual((await call(orgId, amina, 'GET', '/payroll-runs', undefined, 200)).body, []);

    await call(
      orgId,
      amina,
      'DELETE',
      `/salary-components/${(await call(orgId, amina, 'GET', '/salary-structures?employee_id=EMP-002')).body[0].components[0].id}`,
      undefined,
      204,
    );
    await call(orgId, amina, 'POST', '/payroll-runs', MONTH, 201);
    const overlap = await call(
      orgId,
      amina,
      'POST',
      '/payroll-runs',
      { ...MONTH, period_start: '2026-11-15', period_end: '2026-12-15' },
      409,
    );
    assert.match(overlap.body.error, /already covers 2026-11-01 to 2026-11-30/);
  });

  test('refuses amounts that would be misread and loans that cannot be repaid', async () => {
    const { amina, orgId } = await acme();
    await structure(orgId, amina, 'EMP-001', '1500000');
    const cases: [string, unknown, RegExp][] = [
      ['/salary-structures', { employee_id: 'EMP-009', base_salary: '1,500,000' }, /plain number/],
      ['/salary-structures', { employee_id: 'EMP-009', base_salary: -5 }, /must not be negative/],
      ['/salary-structures', { employee_id: 'EMP-009', base_salary: 1000.5 }, /whole shillings/],
      [
        '/salary-structures',
        { employee_id: 'EMP-001', base_salary: 1000 },
        /already has an active/,
      ],
      [
        '/loans',
        { employee_id: 'EMP-001', principal: 3_000_000, monthly_deduction: 2_000_000 },
        /more than the base salary of EMP-001/,
      ],
      [
        '/loans',
        { employee_id: 'EMP-001', principal: 100_000, monthly_deduction: 200_000 },
        /more than the principal/,
      ],
      ['/overtime', { employee_id: 'EMP-001', hours: -2, rate_per_hour: 5000 }, /more than 0/],
    ];
    for (const [path, body, message] of cases) {
      const answer = await call(orgId, amina, 'POST', path, body);
      assert.ok(answer.status === 400 || answer.status === 409, `${path} ${JSON.stringify(body)}`);
      assert.match(answer.body.error, message);
    }
    const listed = (await call(orgId, amina, 'GET', '/salary-structures', undefined, 200)).body;
    assert.deepEqual(
      listed.map((one: any) => [one.employee_id, one.base_salary]),
      [['EMP-001', 1_500_000]],
    );
  });
});

describe('payroll access', () => {
  test('permissions come from the staff entry and other organisations stay out of reach', async () => {
    const { amina, baraka, zawadi, orgId, otherOrgId } = await acme();
    await structure(orgId, amina, 'EMP-001', 400_000);
    const run = (await call(orgId, amina, 'POST', '/payroll-runs', MONTH, 201)).body;

    await call(orgId, baraka, 'GET', '/payroll-runs', undefined, 403);
    const own = (await call(orgId, baraka, 'GET', '/staff', undefined, 200)).body.staff;
    assert.deepEqual(
      own.map((one: any) => [one.user_id, one.payroll_role, one.permissions]),
      [[baraka.id, null, []]],
    );

    const viewer = [
      'payroll.salary.read',
      'payroll.runs.read',
      'payroll.payslips.read',
      'payroll.loans.read',
      'payroll.overtime.read',
    ];
    const entry = (
      await call(orgId, amina, 'PUT', `/staff/${baraka.id}`, { permissions: viewer }, 200)
    ).body;
    assert.equal(entry.payroll_role, 'viewer');
    await call(orgId, baraka, 'GET', '/payroll-runs', undefined, 200);
    await call(orgId, baraka, 'PUT', `/payroll-runs/${run.id}/approve`, undefined, 403);
    await call(
      orgId,
      amina,
      'PUT',
      `/staff/${baraka.id}`,
      { permissions: ['payroll.runs.read', 'payroll.nope'] },
      400,
    );
    const custom = (
      await call(
        orgId,
        amina,
        'PUT',
        `/staff/${baraka.id}`,
        { permissions: ['payroll.runs.read'] },
        200,
      )
    ).body;
    assert.equal(custom.is_custom, true);
    await call(orgId, amina, 'DELETE', `/staff/${baraka.id}`, undefined, 204);
    await call(orgId, baraka, 'GET', '/payroll-runs', undefined, 403);

    await call(otherOrgId, amina, 'GET', '/payroll-runs', undefined, 403);
    await call(otherOrgId, zawadi, 'GET', `/payroll-runs/${run.id}`, undefined, 404);
    await call(otherOrgId, zawadi, 'GET', `/payroll-runs/${run.id}/payslips`, undefined, 404);
    await call(otherOrgId, zawadi, 'PUT', `/payroll-runs/${run.id}/approve`, undefined, 404);
  });
});
