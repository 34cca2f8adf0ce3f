import { contractMoney } from '../rules';
import type { DashboardData } from '../types';

/**
 * The "Total Value" lines: one per currency (amounts in different currencies are never added
 * up), in US-dollar style currency format without fraction digits.
 */
export function dashboardTotals(live: DashboardData['live']): string[] {
  const perCurrency = Object.entries(live.totals_by_currency ?? {});
  if (perCurrency.length > 0) {
    return perCurrency.map(([currency, amount]) => contractMoney(amount, currency, 0));
  }
  if (live.total_value === null) return ['-'];
  return [contractMoney(live.total_value, live.total_value_currency ?? 'USD', 0)];
}
