export type AnalyticsRange = '7d' | '30d' | '90d';

export const RANGES: readonly { key: AnalyticsRange; days: number; button: string }[] = [
  { key: '7d', days: 7, button: '7 Days' },
  { key: '30d', days: 30, button: '30 Days' },
  { key: '90d', days: 90, button: '90 Days' },
];

export const DEFAULT_RANGE: AnalyticsRange = '30d';

const DAY_MS = 24 * 60 * 60 * 1000;

export function rangeDays(range: AnalyticsRange): number {
  return RANGES.find((entry) => entry.key === range)?.days ?? 30;
}

/** The period of a range ending now, as the ISO timestamps the dashboard call takes. */
export function rangePeriod(range: AnalyticsRange, now: number): { from: string; to: string } {
  return {
    from: new Date(now - rangeDays(range) * DAY_MS).toISOString(),
    to: new Date(now).toISOString(),
  };
}

export interface TrendPoint {
  date: string;
  count: number;
}

export interface Dashboard {
  total_messages: number;
  total_calls: number;
  active_users: number;
  total_members: number;
  apps_installed: number;
  storage_used_mb: number;
  message_trend: TrendPoint[];
}

function figure(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

/** Reads a dashboard answer; missing or malformed figures count as 0, odd trend entries drop. */
export function readDashboard(answer: Record<string, unknown>): Dashboard {
  const trend = Array.isArray(answer.message_trend) ? (answer.message_trend as unknown[]) : [];
  return {
    total_messages: figure(answer.total_messages),
    total_calls: figure(answer.total_calls),
    active_users: figure(answer.active_users),
    total_members: figure(answer.total_members),
    apps_installed: figure(answer.apps_installed),
    storage_used_mb: figure(answer.storage_used_mb),
    message_trend: trend.flatMap((entry) => {
      if (typeof entry !== 'object' || entry === null) return [];
      const { date, count } = entry as Record<string, unknown>;
      return [{ date: typeof date === 'string' ? date : '', count: figure(count) }];
    }),
  };
}

export const SMALLEST_BAR_PERCENT = 4;

/** Bar heights in per cent of the chart, relative to the largest count, never below the floor. */
export function barHeights(trend: readonly TrendPoint[]): number[] {
  const largest = Math.max(0, ...trend.map((point) => point.count)) || 1;
  return trend.map((point) => Math.max((point.count / largest) * 100, SMALLEST_BAR_PERCENT));
}
