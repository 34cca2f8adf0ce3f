import { afterEach, describe, expect, it } from 'vitest';
import { todayDateOnly } from '../shared/format';
import {
  availableDefaults,
  excessDays,
  leaveDays,
  periodProblem,
  readDaysPerYear,
} from './leaveRules';

const ZONES = [
  'Pacific/Kiritimati',
  'America/Los_Angeles',
  'Africa/Dar_es_Salaam',
  'Europe/London',
];
const originalZone = process.env.TZ;
afterEach(() => {
  process.env.TZ = originalZone;
});

describe('leave days', () => {
  it.each([
    ['2025-03-10', '2025-03-10', 1],
    ['2025-03-10', '2025-03-14', 5],
    ['2025-03-28', '2025-04-01', 5], // over the European clock change
    ['2025-10-24', '2025-10-28', 5], // and back
    ['2025-12-29', '2025-12-31', 3],
    ['2024-02-28', '2024-03-01', 3],
    ['2025-03-14', '2025-03-10', 1],
    ['', '2025-03-10', 0],
    ['2025-02-30', '2025-03-02', 0],
  ])('%s to %s counts %i in every time zone', (start, end, days) => {
    for (const zone of ZONES) {
      process.env.TZ = zone;
      expect(leaveDays(start, end), zone).toBe(days);
    }
  });

  it('refuses a period that ends first or runs over the year end', () => {
    expect(periodProblem('2025-03-14', '2025-03-10')).toBe(
      'The leave cannot end before it starts.',
    );
    expect(periodProblem('2025-12-30', '2026-01-02')).toMatch(/end of the year/);
    expect(periodProblem('2025-12-29', '2025-12-31')).toBeNull();
  });

  it('never blocks a type without a fixed entitlement', () => {
    const usage = { entitled_days: 0, approved_days: 40, pending_days: 0, remaining_days: 0 };
    expect(excessDays(usage, 90)).toBe(0);
    expect(excessDays({ ...usage, entitled_days: 28, remaining_days: 3 }, 5)).toBe(2);
  });
});

describe('the local day', () => {
  it('is the day on the wall clock, not in UTC', () => {
    const lateEvening = new Date('2025-03-10T21:30:00Z');
    process.env.TZ = 'Africa/Dar_es_Salaam';
    expect(todayDateOnly(lateEvening)).toBe('2025-03-11');
    process.env.TZ = 'America/Los_Angeles';
    expect(todayDateOnly(new Date('2025-03-11T03:00:00Z'))).toBe('2025-03-10');
  });
});

describe('leave type form', () => {
  it('offers the defaults not yet added, whatever their case', () => {
    const offered = availableDefaults([{ name: 'annual leave' }, { name: 'Gardening Leave' }]);
    expect(offered.filter((entry) => !entry.taken)).toHaveLength(9);
    expect(offered.find((entry) => entry.taken)?.type.name).toBe('Annual Leave');
  });

  it.each([
    ['', 0],
    ['21', 21],
    ['-3', 'Max days per year must be a whole number, 0 or more.'],
    ['2.5', 'Max days per year must be a whole number, 0 or more.'],
  ])('reads "%s" days per year', (text, expected) => {
    expect(readDaysPerYear(text)).toBe(expected);
  });
});
