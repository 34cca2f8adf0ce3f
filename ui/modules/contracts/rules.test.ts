import { describe, expect, it } from 'vitest';
import {
  contractInput,
  EMPTY_FORM,
  fileSizeText,
  gatePrompt,
  totalsByCurrency,
  transitionsFrom,
  withFromStatus,
} from './rules';
import type { Approval } from './types';

const gate = (order: number, role: string, status = 'PENDING', required = true): Approval => ({
  id: `g${String(order)}`,
  role_name: role,
  gate_order: order,
  is_required: required,
  status,
  from_status: 'REVIEW',
  to_status: 'APPROVED',
  approver_id: null,
  comments: null,
});

describe('the life cycle', () => {
  it.each([
    ['DRAFT', ['REVIEW', 'CANCELLED']],
    ['REVIEW', ['APPROVED', 'DRAFT', 'CANCELLED']],
    ['APPROVED', ['SIGNED', 'REVIEW', 'CANCELLED']],
    ['SIGNED', ['ACTIVE', 'CANCELLED']],
    ['ACTIVE', ['TERMINATED']],
    ['CANCELLED', ['DRAFT']],
    ['EXPIRED', []],
    ['TERMINATED', []],
    ['ON_HOLD', []],
    ['constructor', []],
  ])('from %s offers %j', (status, targets) => {
    expect(transitionsFrom(status).map((entry) => entry.to)).toEqual(targets);
  });

  it('resets a gate target that the new source does not allow', () => {
    const gateConfig = { from_status: 'DRAFT', to_status: 'CANCELLED' };
    expect(withFromStatus(gateConfig, 'ACTIVE').to_status).toBe('TERMINATED');
    expect(withFromStatus(gateConfig, 'REVIEW').to_status).toBe('CANCELLED');
  });
});

describe('the approval-gate rule', () => {
  it.each([
    [
      'two pending, mine first',
      [gate(1, 'Legal'), gate(2, 'Finance')],
      ['legal'],
      'act',
      'Recommend for Approval',
    ],
    [
      'one pending, mine',
      [gate(1, 'Legal', 'APPROVED'), gate(2, 'Finance')],
      ['Finance'],
      'act',
      'Approve',
    ],
    [
      'first pending is someone else’s',
      [gate(1, 'Legal'), gate(2, 'Finance')],
      ['Finance'],
      'await',
      'Legal',
    ],
    [
      'order decides, not the list order',
      [gate(2, 'Finance'), gate(1, 'Legal')],
      ['Finance'],
      'await',
      'Legal',
    ],
    ['nothing pending', [gate(1, 'Legal', 'APPROVED')], ['Legal'], null, null],
  ] as const)('%s', (_name, approvals, roles, kind, detail) => {
    const prompt = gatePrompt(approvals, roles);
    if (kind === null) {
      expect(prompt).toBeNull();
      return;
    }
    expect(prompt?.kind).toBe(kind);
    if (prompt?.kind === 'act') expect(prompt.buttonLabel).toBe(detail);
    if (prompt?.kind === 'await') expect(prompt.role).toBe(detail);
  });
});

describe('amounts and sizes', () => {
  it('totals per currency, never adding different currencies', () => {
    expect(
      totalsByCurrency([
        { value: 100, currency: 'USD' },
        { value: 5_000, currency: 'TZS' },
        { value: null, currency: 'EUR' },
        { value: 50.5, currency: 'USD' },
      ]),
    ).toEqual([
      ['USD', 150.5],
      ['TZS', 5_000],
    ]);
  });

  it.each([
    [null, 'Unknown size'],
    [1023, '1023 B'],
    [1536, '1.5 KB'],
    [5 * 1024 * 1024, '5.0 MB'],
  ])('%s bytes read "%s"', (bytes, text) => {
    expect(fileSizeText(bytes)).toBe(text);
  });
});

describe('the contract form', () => {
  it.each([
    [{ title: ' ' }, 'Title is required.'],
    [{ value: '12abc' }, 'Value must be a number of 0 or more.'],
    [
      { effective_date: '2026-05-02', expiry_date: '2026-05-01' },
      'The expiry date cannot be before the effective date.',
    ],
    [
      { renewal_type: 'AUTO', renewal_period_months: '1.5' },
      'Renewal Period (months) must be a whole number.',
    ],
  ])('refuses %j', (change, message) => {
    expect(() => contractInput({ ...EMPTY_FORM, title: 'Deal', ...change })).toThrow(message);
  });

  it('sends empty values as null and drops renewal figures when the contract does not renew', () => {
    const input = contractInput({
      ...EMPTY_FORM,
      title: ' Deal ',
      value: '1,200.50',
      renewal_period_months: '12',
    });
    expect(input).toMatchObject({
      title: 'Deal',
      value: 1200.5,
      description: null,
      category_id: null,
      renewal_period_months: null,
    });
  });
});
