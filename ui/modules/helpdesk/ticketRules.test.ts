import { describe, expect, it } from 'vitest';
import { statusChoices, ticketProblem } from './ticketRules';

describe('ticketProblem', () => {
  it.each([
    ['Printer jams', '', null],
    ['x'.repeat(200), '', null],
    ['x'.repeat(100_000), '', 'The title is too long (at most 200 characters).'],
    ['ok', 'y'.repeat(20_001), 'The description is too long (at most 20,000 characters).'],
  ])('title of %#', (title, description, problem) => {
    expect(ticketProblem(title, description)).toBe(problem);
  });
});

describe('statusChoices', () => {
  const values = (current: string, permissions: string[]) =>
    statusChoices(current, new Set(permissions)).map((choice) => choice.value);

  it.each([
    ['open', [], ['open', 'in_progress', 'waiting']],
    ['open', ['tickets.close'], ['open', 'in_progress', 'waiting', 'resolved']],
    ['closed', ['tickets.close'], ['open', 'in_progress', 'waiting', 'resolved', 'closed']],
    ['resolved', [], ['open', 'in_progress', 'waiting', 'resolved']],
    ['archived', [], ['open', 'in_progress', 'waiting', 'archived']],
  ])('a %s ticket with %j offers %j', (current, permissions, expected) => {
    expect(values(current, permissions)).toEqual(expected);
  });
});
