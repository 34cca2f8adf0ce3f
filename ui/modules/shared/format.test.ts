import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  formatLocalDate,
  formatLocalDateTime,
  formatMoney,
  formatNumber,
  parseServiceDate,
  toDateOnly,
  UNKNOWN_VALUE,
  type MoneyOptions,
} from './format';

describe('money', () => {
  it.each<[number | string | null, MoneyOptions, string]>([
    [1500, {}, 'TZS 1,500'],
    [1234567.56789, {}, 'TZS 1,234,567.568'],
    ['2500.5', {}, 'TZS 2,500.5'],
    [1500, { minimumFractionDigits: 2 }, 'TZS 1,500.00'],
    [0.1 + 0.2, { minimumFractionDigits: 2 }, 'TZS 0.30'],
    [-42, { currency: 'USD' }, 'USD -42'],
    [1500, { currencyAfter: true }, '1,500 TZS'],
    [1500, { format: 'platform' }, `TZS ${(1500).toLocaleString()}`],
    [null, {}, UNKNOWN_VALUE],
    ['', {}, UNKNOWN_VALUE],
    ['abc', {}, UNKNOWN_VALUE],
  ])('%j with %j is %j', (amount, options, expected) => {
    expect(formatMoney(amount, options)).toBe(expected);
  });

  it('groups thousands in en-TZ whatever the platform locale is', () => {
    expect(formatNumber(9876543.21)).toBe('9,876,543.21');
  });
});

describe('dates', () => {
  afterEach(() => {
    vi.unstubAllEnvs();
  });

  it.each<[string, [number, number, number, number], string]>([
    // Late evening west of UTC is already tomorrow in UTC.
    ['America/New_York', [2026, 2, 5, 23], '2026-03-05'],
    // Early morning east of UTC is still yesterday in UTC.
    ['Africa/Dar_es_Salaam', [2026, 2, 5, 1], '2026-03-05'],
  ])('keeps the local day in %s', (timeZone, [year, month, day, hour], expected) => {
    vi.stubEnv('TZ', timeZone);
    const moment = new Date(year, month, day, hour, 30);
    expect(moment.toISOString().slice(0, 10)).not.toBe(expected);
    expect(toDateOnly(moment)).toBe(expected);
  });

  it('reads a date-only value as that local day, west of UTC too', () => {
    vi.stubEnv('TZ', 'America/Los_Angeles');
    const day = parseServiceDate('2026-03-05');
    expect(day?.getDate()).toBe(5);
    expect(formatLocalDate('2026-03-05')).toBe(new Date(2026, 2, 5).toLocaleDateString());
  });

  it.each(['', null, 'not a date', '2026-02-30'])('marks %j as unknown', (value) => {
    expect(formatLocalDate(value)).toBe(UNKNOWN_VALUE);
    expect(formatLocalDateTime(value)).toBe(UNKNOWN_VALUE);
  });

  it('shows a moment in local date and time', () => {
    const moment = '2026-03-05T14:30:00Z';
    expect(formatLocalDateTime(moment)).toBe(new Date(moment).toLocaleString());
  });
});
