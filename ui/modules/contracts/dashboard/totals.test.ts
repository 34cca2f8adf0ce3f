import { describe, expect, it } from 'vitest';
import type { DashboardData } from '../types';
import { dashboardTotals } from './totals';

const plain = (lines: string[]) => lines.map((line) => line.replace(/\u00a0/g, ' '));

const live = (change: Partial<DashboardData['live']>): DashboardData['live'] => ({
  total_contracts: 0,
  by_status: {},
  by_category: {},
  expiring_30d: 0,
  expiring_60d: 0,
  expiring_90d: 0,
  total_value: null,
  ...change,
});

describe('the dashboard total value', () => {
  it('shows one line per currency when contracts are in more than one', () => {
    expect(
      plain(dashboardTotals(live({ totals_by_currency: { USD: 48_000, TZS: 180_000_000 } }))),
    ).toEqual(['$48,000', 'TZS 180,000,000']);
  });

  it.each([
    [{ total_value: 1234.56, total_value_currency: 'EUR' }, ['€1,235']],
    [{ total_value: 0 }, ['$0']],
    [{ total_value: null }, ['-']],
  ])('reads a single figure %j', (change, lines) => {
    expect(plain(dashboardTotals(live(change)))).toEqual(lines);
  });
});
