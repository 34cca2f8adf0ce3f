import { describe, expect, it } from 'vitest';
import { planBulk } from './bulkPlan';
import {
  addNumbers,
  parseRecipients,
  previewText,
  removeNumbers,
  templateVariables,
  variablesPayload,
  withoutDuplicates,
} from './recipients';

describe('recipients', () => {
  it('reads a local number with spaces, a comma and an international one with a plus as two', () => {
    expect(parseRecipients('0712 345 678,\n+255 754 900 321\n, ,')).toEqual([
      '0712345678',
      '255754900321',
    ]);
  });

  it('keeps the order and drops only later repeats', () => {
    expect(withoutDuplicates(['3', '1', '3', '2', '1'])).toEqual({
      unique: ['3', '1', '2'],
      removed: 2,
    });
  });

  it('adds a group once and takes all its numbers out again, typed ones included', () => {
    const typed = ['255712000001', '255712000002'];
    const group = ['255712000002', '255712000003'];
    const added = addNumbers(typed, group);
    expect(added).toEqual(['255712000001', '255712000002', '255712000003']);
    expect(removeNumbers(added, group)).toEqual(['255712000001']);
  });
});

describe('templates', () => {
  it('names each variable once, in order of first use', () => {
    expect(templateVariables('Hi {{name}}, {{name}} owes {{amount_2}} {{ bad }} {{x-y}}')).toEqual([
      'name',
      'amount_2',
    ]);
  });

  it('previews with the first values and leaves words without a value as written', () => {
    expect(previewText('Hello {{name}}, your balance is {{balance}}', { name: 'Juma' })).toBe(
      'Hello Juma, your balance is {{balance}}',
    );
  });

  it('sends every recipient its values, an empty object when it has none', () => {
    expect(
      variablesPayload(['1', '2'], ['name'], { '1': { name: 'Juma', stale: 'x' }, '2': {} }),
    ).toEqual({ '1': { name: 'Juma' }, '2': {} });
  });
});

describe('a bulk send before it goes', () => {
  const numbers = (count: number) =>
    Array.from({ length: count }, (_, i) => `2557${String(i).padStart(8, '0')}`);

  it('removes duplicates, prices each message by its parts and names who lacks values', () => {
    const plan = planBulk(
      '255712000001\n255712000002, 255712000001',
      'Hi {{name}}',
      { '255712000001': { name: 'x'.repeat(200) } },
      null,
    );
    expect(plan.recipients).toEqual(['255712000001', '255712000002']);
    expect(plan.duplicates).toBe(1);
    expect(plan.missing).toEqual(['255712000002']);
    expect(plan.cost).toBe(3);
    expect(plan.problem).toBeNull();
  });

  it.each([
    [
      'numbers too short or too long',
      '12345\n2557120000011234567',
      'Hi',
      null,
      /2 entries are not a phone number/,
    ],
    ['more than 10,000 recipients', numbers(10_001).join('\n'), 'Hi', null, /at most 10,000/],
    ['a message over ten parts', '255712000001', 'a'.repeat(1531), null, /11 parts/],
    ['a balance too small', numbers(3).join('\n'), 'a'.repeat(161), 5, /needs 6 units but only 5/],
  ] as const)('stops on %s', (_name, text, template, available, problem) => {
    expect(planBulk(text, template, {}, available).problem).toMatch(problem);
  });

  it('works out ten thousand recipients with variables quickly', () => {
    const list = numbers(10_000);
    const values = Object.fromEntries(list.map((n) => [n, { name: `Person ${n}` }]));
    const started = performance.now();
    const plan = planBulk(list.join('\n'), 'Hello {{name}}', values, null);
    expect(plan.cost).toBe(10_000);
    expect(performance.now() - started).toBeLessThan(500);
  });
});
