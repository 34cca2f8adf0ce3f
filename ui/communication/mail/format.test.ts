import { describe, expect, it } from 'vitest';
import { messageSender, threadAge, threadSender, unreadBadge } from './format';
import type { EmailThread } from './types';

const NOW = new Date('2026-12-16T12:00:00.000Z');
const ago = (ms: number) => new Date(NOW.getTime() - ms).toISOString();
const MINUTE = 60_000;

describe('mail texts', () => {
  it.each([
    [ago(30_000), 'now'],
    [ago(MINUTE), '1m'],
    [ago(59 * MINUTE), '59m'],
    [ago(60 * MINUTE), '1h'],
    [ago(23 * 60 * MINUTE), '23h'],
    [ago(6 * 24 * 60 * MINUTE), '6d'],
    ['not a time', ''],
  ])('age of %s is %j', (when, text) => {
    expect(threadAge(when, NOW)).toBe(text);
  });

  it('shows an older date as month and day', () => {
    expect(threadAge(ago(8 * 24 * 60 * MINUTE), NOW)).toMatch(/Dec|12/);
  });

  it.each([
    [0, '0'],
    [99, '99'],
    [100, '99+'],
  ])('unread %d reads %s', (count, text) => {
    expect(unreadBadge(count)).toBe(text);
  });

  const thread = (participants: EmailThread['participants'], subject: string | null) =>
    ({ participants, subject }) as EmailThread;

  it.each([
    [thread([{ email: 'a@x.example', name: 'Ana' }], 'S'), 'Ana'],
    [thread([{ email: 'a@x.example', name: ' ' }], 'S'), 'a@x.example'],
    [thread([{ email: '', name: '' }, { email: 'b@x.example' }], 'S'), 'b@x.example'],
    [thread([], 'Only subject'), 'Only subject'],
    [thread([], null), 'Unknown'],
  ])('a row leads with %#', (entry, text) => {
    expect(threadSender(entry)).toBe(text);
  });

  it('shows no direction overrides that would disguise a sender', () => {
    expect(
      messageSender({ from_name: 'Amina \u202Egnp.exe\u202C', from_address: 'ceo@x.example' }),
    ).toBe('Amina gnp.exe <ceo@x.example>');
  });
});
