import { afterEach, describe, expect, it } from 'vitest';
import {
  batchStatus,
  batchSummaries,
  lastSevenDays,
  localDayBounds,
  todaysMessages,
} from './summaries';
import type { MessageStatus, SmsMessage } from './types';

const originalZone = process.env.TZ;
afterEach(() => {
  process.env.TZ = originalZone;
});

const message = (
  id: string,
  createdAt: string,
  status: MessageStatus = 'delivered',
  batchId: string | null = null,
  senderId: string | null = null,
): SmsMessage => ({
  id,
  recipient: '255712000001',
  message: 'Hi',
  sender_id: senderId,
  status,
  carrier: null,
  provider_ref: null,
  batch_id: batchId,
  created_at: createdAt,
  sent_at: null,
});

describe('batches', () => {
  it.each([
    [3, 0, 'Completed'],
    [0, 2, 'Failed'],
    [2, 1, 'Partial'],
    [0, 0, 'Pending'],
  ] as const)('%i sent and %i failed is %s', (sent, failed, status) => {
    expect(batchStatus({ sent, failed })).toBe(status);
  });

  it('sums each batch, dated by its earliest message, newest batch first', () => {
    const summaries = batchSummaries([
      message('1', '2025-03-10T10:00:05Z', 'delivered', 'b1', 'ACME'),
      message('2', '2025-03-10T10:00:00Z', 'failed', 'b1'),
      message('3', '2025-03-10T10:00:01Z', 'pending', 'b1'),
      message('4', '2025-03-11T08:00:00Z', 'sent', 'b2'),
      message('5', '2025-03-12T08:00:00Z'),
    ]);
    expect(summaries).toEqual([
      { batchId: 'b2', total: 1, sent: 1, failed: 0, date: '2025-03-11T08:00:00Z', senderId: null },
      {
        batchId: 'b1',
        total: 3,
        sent: 1,
        failed: 1,
        date: '2025-03-10T10:00:00Z',
        senderId: 'ACME',
      },
    ]);
  });
});

describe('local days', () => {
  it('counts a message sent at 01:00 local time three hours east of UTC as today', () => {
    process.env.TZ = 'Africa/Dar_es_Salaam';
    const now = new Date('2025-03-10T20:00:00Z'); // 23:00 local
    const early = message('1', '2025-03-09T22:00:00Z'); // 01:00 local on the 10th
    const yesterday = message('2', '2025-03-09T20:00:00Z'); // 23:00 local on the 9th
    expect(todaysMessages([early, yesterday], now).map((m) => m.id)).toEqual(['1']);
    const week = lastSevenDays([early, yesterday], now);
    expect(week.map((day) => day.count)).toEqual([0, 0, 0, 0, 0, 1, 1]);
    expect(week[6]).toMatchObject({ day: '2025-03-10', label: 'Mon' });
  });

  it('sends a local day to the service as its first and last instant', () => {
    process.env.TZ = 'Africa/Dar_es_Salaam';
    expect(localDayBounds('2025-03-10')).toEqual({
      start: '2025-03-09T21:00:00.000Z',
      end: '2025-03-10T20:59:59.999Z',
    });
    expect(localDayBounds('')).toBeNull();
  });
});
