import { describe, expect, it } from 'vitest';
import { componentAmount, readAmount } from './amounts';

describe('typed amounts', () => {
  it.each([
    ['1500000', {}, 1_500_000],
    ['1,500,000', {}, 1_500_000],
    [' 1 500 000 ', {}, 1_500_000],
    ['1,500,000.50', {}, 1_500_000.5],
    ['0', {}, 0],
    ['1,50,0', {}, 'Amount must be a number such as 1500000 or 1,500,000.'],
    ['1.500.000', {}, 'Amount must be a number such as 1500000 or 1,500,000.'],
    ['1e6', {}, 'Amount must be a number such as 1500000 or 1,500,000.'],
    ['-200', {}, 'Amount cannot be negative.'],
    ['', {}, 'Amount is required.'],
    ['1000.5', { whole: true }, 'Amount must be in whole shillings.'],
    ['0', { positive: true }, 'Amount must be more than 0.'],
  ])('reads "%s" %j', (text, options, expected) => {
    const reading = readAmount(text, 'Amount', options);
    expect(typeof expected === 'number' ? reading.value : reading.error).toBe(expected);
  });

  it('shows a percentage with its sign and a fixed amount with its currency', () => {
    const component = { id: 'c', name: 'Housing', component_type: 'allowance', amount: 10 };
    expect(componentAmount({ ...component, is_percentage: true }, 'TZS')).toBe('10%');
    expect(componentAmount({ ...component, is_percentage: false }, 'TZS')).toBe('TZS 10');
  });
});
