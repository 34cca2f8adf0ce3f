import { describe, expect, it } from 'vitest';
import {
  receiptAmount,
  taxClassLabel,
  unitPrice,
  monthPeriod,
  newReturnProblem,
  syncedShare,
} from './figures';
import { verificationAddress, verificationCode } from './verification';

const SITE = 'https://verify.tra.go.tz';

describe('a stored receipt verification address', () => {
  it.each([
    ['the scanned code', { scanned_content: '10TZ101987_4471' }, '10TZ101987_4471'],
    ['a scanned secure address', { scanned_content: `${SITE}/10TZ101987_4471` }, '10TZ101987_4471'],
    ['a scanned plain address', { scanned_content: 'http://verify.tra.go.tz/ABC_1' }, 'ABC_1'],
    ['an address in capitals', { scanned_content: 'HTTPS://VERIFY.TRA.GO.TZ/ABC_1' }, 'ABC_1'],
    [
      'no scan: the serial without leading zeros, cut to ten, and the number',
      { scanned_content: '', serial_no: '00012345678901', receipt_no: '98' },
      '2345678901_98',
    ],
    ['no scan and no serial: the number', { receipt_no: '560' }, '560'],
    [
      'another site is not taken for the verification site',
      { scanned_content: 'https://example.com/X' },
      'https://example.com/X',
    ],
  ])('%s', (_name, receipt, code) => {
    expect(verificationCode(receipt, SITE)).toBe(code);
    expect(verificationAddress(receipt, SITE)).toBe(`${SITE}/${code}`);
  });

  it('has no address without any code', () => {
    expect(verificationAddress({ scanned_content: ' ' }, SITE)).toBeNull();
  });
});

describe('receipt figures', () => {
  it.each([
    [{ qty: 5, amount: 75000 }, 15000],
    [{ qty: '45.5', amount: '145600' }, 3200],
    [{ qty: 0, amount: 1200 }, 1200],
    [{ amount: 900 }, 900],
    [{ qty: 2 }, 0],
  ])('the unit price of %o is %d', (item, price) => {
    expect(unitPrice(item)).toBeCloseTo(price, 6);
  });

  it('prints amounts with two decimals and missing ones as 0', () => {
    expect([
      receiptAmount(284000),
      receiptAmount('1234.5'),
      receiptAmount(undefined),
      receiptAmount(''),
    ]).toEqual(['284,000.00', '1,234.50', '0.00', '0.00']);
    expect([taxClassLabel(undefined), taxClassLabel(15)]).toEqual(['TAX A-18.00%', 'TAX A-15.00%']);
  });

  it('counts the synced share', () => {
    expect(syncedShare({ synced_receipts: 2, total_receipts: 3 })).toBe(67);
    expect(syncedShare({ synced_receipts: 0, total_receipts: 0 })).toBe(0);
  });
});

describe('the new return form', () => {
  it('takes whole months, February of a leap year included', () => {
    expect(monthPeriod(2028, 1)).toEqual({ start: '2028-02-01', end: '2028-02-29' });
    expect(monthPeriod(2026, 1).end).toBe('2026-02-28');
    expect(monthPeriod(2026, 11)).toEqual({ start: '2026-12-01', end: '2026-12-31' });
  });

  it.each([
    [{ name: ' ', start: '2026-01-01', end: '2026-01-31' }, 'All fields are required'],
    [{ name: 'Q1', start: '2026-01-01', end: '' }, 'All fields are required'],
    [{ name: 'Q1', start: '2026-02-01', end: '2026-01-31' }, 'End date must be after start date'],
    [{ name: 'Q1', start: '2026-02-01', end: '2026-02-01' }, null],
  ])('checks %o', (form, problem) => {
    expect(newReturnProblem(form)).toBe(problem);
  });
});
