import { describe, expect, it } from 'vitest';
import { formOf, isChanged, percentText, readPercent } from './settingsForm';

describe('the tax rate in the settings form', () => {
  it.each([
    [0.18, '18'],
    ['0.18', '18'],
    [0.075, '7.5'],
    [0, '0'],
    ['0', '0'],
  ])('shows the stored %j as %j percent', (rate, shown) => {
    expect(percentText(rate)).toBe(shown);
  });

  it.each([
    ['18', { rate: 0.18 }],
    ['7.5', { rate: 0.075 }],
    ['0', { rate: 0 }],
    ['eighteen', { error: 'Tax rate must be a number such as 18 or 7.5' }],
    ['', { error: 'Tax rate must be a number such as 18 or 7.5' }],
    ['-5', { error: 'Tax rate must be a number such as 18 or 7.5' }],
    ['100', { error: 'Tax rate must be below 100%' }],
    ['7.125', { error: 'Tax rate can have at most two decimals' }],
  ])('reads %j as %j', (text, expected) => {
    expect(readPercent(text)).toEqual(expected);
  });

  it('counts as changed only when a value differs, the rate by the percentage shown', () => {
    const loaded = formOf({ mode: 'simple', currency: 'TZS', tax_rate: '0.18', features: {} });
    expect(isChanged({ ...loaded }, loaded)).toBe(false);
    expect(isChanged({ ...loaded, percent: '18.0' }, loaded)).toBe(false);
    expect(isChanged({ ...loaded, percent: '0' }, loaded)).toBe(true);
    expect(
      isChanged({ ...loaded, features: { ...loaded.features, multi_branch: true } }, loaded),
    ).toBe(true);
  });
});
