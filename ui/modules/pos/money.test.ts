import { describe, expect, it } from 'vitest';
import { cartReducer, cartSums, type CartLine } from './cart';
import { parseCash, quickAmounts, rateBp, receiptLines, taxOf } from './money';
import type { Product } from './types';

const product = (id: string, unit_price: number): Product => ({
  id,
  name: id,
  category_id: null,
  sku: null,
  barcode: null,
  unit_price,
  cost_price: null,
  unit: 'pcs',
  description: null,
  image_url: null,
  is_active: true,
});

describe('cart sums', () => {
  it('adds up in minor units, so tenths never drift', () => {
    let cart: CartLine[] = [];
    cart = cartReducer(cart, { type: 'add', product: product('a', 0.1) });
    cart = cartReducer(cart, { type: 'add', product: product('b', 0.2) });
    cart = cartReducer(cart, { type: 'add', product: product('a', 0.1) });
    cart = cartReducer(cart, { type: 'discount', productId: 'b', amount: 0.05 });
    expect(cart.map((line) => line.quantity)).toEqual([2, 1]);
    expect(cartSums(cart)).toEqual({ subtotal: 40, discount: 5, total: 35, count: 3 });
    expect(cartReducer(cart, { type: 'quantity', productId: 'a', quantity: 0 })).toHaveLength(1);
  });
});

describe('tax lines', () => {
  // amount, rate, inclusive → [label, minor units] lines; "due" is what the till asks for.
  it.each([
    [
      'inclusive 18 %',
      1_180_000,
      0,
      '0.18',
      true,
      [
        ['Subtotal (excl. VAT)', 1_000_000],
        ['VAT (18%)', 180_000],
        ['Total', 1_180_000],
      ],
    ],
    [
      'exclusive 18 %: the VAT is added to what is due',
      1_000_000,
      0,
      0.18,
      false,
      [
        ['Subtotal', 1_000_000],
        ['VAT (18%)', 180_000],
        ['Total', 1_180_000],
      ],
    ],
    [
      'a 0 % rate has no VAT line and stays 0 %',
      150_000,
      0,
      0,
      true,
      [
        ['Subtotal', 150_000],
        ['Total', 150_000],
      ],
    ],
    [
      'inclusive rounding to whole units, halves up, with a discount',
      100_000,
      10_000,
      0.18,
      true,
      [
        ['Subtotal (excl. VAT)', 76_300],
        ['VAT (18%)', 13_700],
        ['Discount', 10_000],
        ['Total', 90_000],
      ],
    ],
    [
      'exclusive rounding of a fractional VAT, decimal rate kept',
      33_300,
      0,
      '0.075',
      false,
      [
        ['Subtotal', 33_300],
        ['VAT (7.5%)', 2_500],
        ['Total', 35_800],
      ],
    ],
  ])('%s', (_name, subtotal, discount, rate, inclusive, expected) => {
    const bp = rateBp(rate);
    const lines = receiptLines(subtotal, discount, bp, inclusive);
    expect(lines.map((line) => [line.label, line.minor])).toEqual(expected);
    expect(taxOf(subtotal - discount, bp, inclusive).due).toBe(expected.at(-1)?.[1]);
  });

  it.each([
    [0.18, 1800],
    ['0.18', 1800],
    [0, 0],
    ['', 0],
    ['abc', 0],
    [null, 0],
  ])('reads the rate %j as %d basis points', (rate, bp) => {
    expect(rateBp(rate)).toBe(bp);
  });
});

describe('cash at the till', () => {
  it.each([
    [150_000, [100_000, 200_000, 500_000, 1_000_000, 2_000_000]],
    [4_000_000, [2_000_000, 5_000_000]],
    [20_000_000, []],
  ])('offers quick amounts of at least half of %d', (due, expected) => {
    expect(quickAmounts(due)).toEqual(expected);
  });

  it.each([
    ['9000', 900_000],
    ['9,000.5', 900_050],
    ['0.3', 30],
    ['-5', null],
    ['12.345', null],
    ['abc', null],
    ['', null],
  ])('reads %j as %j minor units', (text, minor) => {
    expect(parseCash(text)).toBe(minor);
  });
});
