import { describe, expect, it } from 'vitest';
import { barHeights, rangePeriod, readDashboard } from './dashboard';

describe('dashboard figures', () => {
  it('draws bars relative to the largest count, never below 4 per cent', () => {
    const bars = (counts: number[]) =>
      barHeights(counts.map((count, day) => ({ date: `d${String(day)}`, count })));
    expect(bars([0, 0, 0])).toEqual([4, 4, 4]);
    expect(bars([10, 5, 0, 1])).toEqual([100, 50, 4, 10]);
    expect(bars([])).toEqual([]);
  });

  it('asks for whole days ending now', () => {
    const now = Date.UTC(2026, 11, 16, 12, 30);
    expect(rangePeriod('7d', now)).toEqual({
      from: '2026-12-09T12:30:00.000Z',
      to: '2026-12-16T12:30:00.000Z',
    });
    expect(rangePeriod('90d', now).from).toBe('2026-09-17T12:30:00.000Z');
  });

  it('reads missing or malformed figures as 0', () => {
    const data = readDashboard({
      total_messages: 3,
      total_calls: 'x',
      message_trend: [null, { date: '2026-12-01', count: 2 }],
    });
    expect(data.total_messages).toBe(3);
    expect(data.total_calls).toBe(0);
    expect(data.message_trend).toEqual([{ date: '2026-12-01', count: 2 }]);
  });
});
