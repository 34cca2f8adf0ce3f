import { describe, expect, it } from 'vitest';
import { countdown, fileSize, nameOf, priorityLabel, statusLabel } from './format';

const NOW = Date.parse('2026-03-04T12:00:00Z');
const at = (minutesFromNow: number) => new Date(NOW + minutesFromNow * 60_000).toISOString();

describe('countdown', () => {
  it.each([
    [125, 'Response: 2h 5m remaining', false],
    [0, 'Response: 0h 0m remaining', false],
    [-1, 'Response: Overdue by 0h 1m', true],
    [-125, 'Response: Overdue by 2h 5m', true],
    [-(49 * 60 + 59), 'Response: Overdue by 49h 59m', true],
  ])('%i minutes from now reads %s', (minutes, text, overdue) => {
    expect(countdown('Response', at(minutes), NOW)).toEqual({ text, overdue });
  });

  it('never shows a negative figure when overdue by seconds', () => {
    const result = countdown('Resolution', new Date(NOW - 30_000).toISOString(), NOW);
    expect(result?.text).toBe('Resolution: Overdue by 0h 0m');
    expect(result?.text).not.toContain('-');
  });

  it.each(['', 'not a date', '2026-13-45T99:00'])('gives no countdown for %j', (due) => {
    expect(countdown('Response', due, NOW)).toBeNull();
  });
});

describe('labels and sizes', () => {
  it.each([
    ['in_progress', 'In Progress'],
    ['bogus', 'bogus'],
    ['', 'Unknown'],
  ])('status %j reads %j', (status, label) => {
    expect(statusLabel(status)).toBe(label);
  });

  it('shows an unknown priority as it came', () => {
    expect(priorityLabel('urgent!')).toBe('urgent!');
  });

  it.each([
    [0, '0 KB'],
    [1536, '2 KB'],
    [1_048_576, '1024 KB'],
    [1_572_864, '1.5 MB'],
    [Number.NaN, '0 KB'],
  ])('%d bytes read %s', (bytes, text) => {
    expect(fileSize(bytes)).toBe(text);
  });
});

describe('nameOf', () => {
  const agents = [
    { id: 'a', user_id: 'u1', username: 'baraka', display_name: '', role: 'agent' },
  ] as never[];
  const members = [{ user_id: 'u2', role: 'member', display_name: 'Neema' }];
  it.each([
    ['u1', 'baraka'],
    ['u2', 'Neema'],
    ['0123456789abcdef', '01234567'],
  ])('names %s as %s', (id, name) => {
    expect(nameOf(id, agents, members)).toBe(name);
  });
});
