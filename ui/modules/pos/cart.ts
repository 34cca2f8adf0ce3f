import { toMinor } from './money';
import type { Product } from './types';

// The cart: lines of a product, a whole quantity of at least 1 and an absolute discount for the
// whole line. Sums are in minor units.

export interface CartLine {
  product: Product;
  quantity: number;
  discount_amount: number;
}

export type CartAction =
  | { type: 'add'; product: Product }
  | { type: 'remove'; productId: string }
  | { type: 'quantity'; productId: string; quantity: number }
  | { type: 'discount'; productId: string; amount: number }
  | { type: 'clear' };

export function cartReducer(lines: readonly CartLine[], action: CartAction): CartLine[] {
  switch (action.type) {
    case 'add':
      return lines.some((line) => line.product.id === action.product.id)
        ? lines.map((line) =>
            line.product.id === action.product.id ? { ...line, quantity: line.quantity + 1 } : line,
          )
        : [...lines, { product: action.product, quantity: 1, discount_amount: 0 }];
    case 'remove':
      return lines.filter((line) => line.product.id !== action.productId);
    case 'quantity': {
      const quantity = Math.floor(action.quantity);
      if (!Number.isFinite(quantity) || quantity <= 0) {
        return lines.filter((line) => line.product.id !== action.productId);
      }
      return lines.map((line) =>
        line.product.id === action.productId ? { ...line, quantity } : line,
      );
    }
    case 'discount':
      return lines.map((line) =>
        line.product.id === action.productId
          ? {
              ...line,
              discount_amount: Math.max(0, Number.isFinite(action.amount) ? action.amount : 0),
            }
          : line,
      );
    case 'clear':
      return [];
  }
}

export const lineGross = (line: CartLine): number =>
  toMinor(line.product.unit_price) * line.quantity;
export const lineTotal = (line: CartLine): number =>
  lineGross(line) - toMinor(line.discount_amount);

export interface CartSums {
  subtotal: number;
  discount: number;
  total: number;
  count: number;
}

export function cartSums(lines: readonly CartLine[]): CartSums {
  const subtotal = lines.reduce((sum, line) => sum + lineGross(line), 0);
  const discount = lines.reduce((sum, line) => sum + toMinor(line.discount_amount), 0);
  const count = lines.reduce((sum, line) => sum + line.quantity, 0);
  return { subtotal, discount, total: subtotal - discount, count };
}
