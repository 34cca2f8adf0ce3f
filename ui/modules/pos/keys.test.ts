import { describe, expect, it } from 'vitest';
import { tillAction, type TillState } from './keys';

const ready: TillState = {
  cartEmpty: false,
  inFlight: false,
  hasLocation: true,
  paymentOpen: false,
  receiptShown: false,
};

describe('till keys', () => {
  it.each<[string, Partial<TillState>, ReturnType<typeof tillAction>]>([
    ['F1', {}, 'focus-search'],
    ['F2', {}, 'open-payment'],
    ['F5', {}, 'quick-cash'],
    ['F8', {}, 'clear-cart'],
    ['F2', { cartEmpty: true }, null],
    ['F5', { cartEmpty: true }, null],
    ['F2', { hasLocation: false }, 'need-location'],
    ['F5', { hasLocation: false }, 'need-location'],
    ['F2', { inFlight: true }, null],
    ['F5', { inFlight: true }, null],
    ['F8', { inFlight: true }, null],
    ['F5', { paymentOpen: true }, null],
    ['Escape', { receiptShown: true, paymentOpen: true }, 'close-receipt'],
    ['Escape', { paymentOpen: true }, 'close-payment'],
    ['Escape', { paymentOpen: true, inFlight: true }, null],
    ['Enter', {}, null],
  ])('%s with %j does %s', (key, change, expected) => {
    expect(tillAction(key, { ...ready, ...change })).toBe(expected);
  });
});
