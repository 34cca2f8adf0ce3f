import { Minus, Plus, ShoppingCart, Trash2 } from 'lucide-react';
import type { Dispatch } from 'react';
import { cartSums, lineTotal, type CartAction, type CartLine } from '../cart';
import { money, receiptLines } from '../money';
import type { TaxRule } from './useTill';

interface Props {
  cart: readonly CartLine[];
  rule: TaxRule;
  dispatch: Dispatch<CartAction>;
  busy: boolean;
  onPay: () => void;
}

const iconButton = 'rounded border p-1 hover:bg-muted disabled:opacity-50';

/** The cart's lines and its sums, with the same tax lines the receipt will print. */
export function CartPanel({ cart, rule, dispatch, busy, onPay }: Props) {
  const sums = cartSums(cart);
  const lines = receiptLines(sums.subtotal, sums.discount, rule.bp, rule.inclusive);
  return (
    <section
      aria-label="Cart"
      className="flex min-h-0 flex-col gap-3 rounded-lg border bg-card p-3"
    >
      <h2 className="flex items-center gap-2 font-semibold">
        <ShoppingCart className="h-4 w-4" aria-hidden />
        {`Cart (${String(sums.count)})`}
      </h2>
      {cart.length === 0 ? (
        <p className="py-6 text-center text-sm text-muted-foreground">The cart is empty</p>
      ) : (
        <ul className="flex min-h-0 flex-1 flex-col gap-2 overflow-auto">
          {cart.map((line) => (
            <li
              key={line.product.id}
              data-testid="cart-line"
              className="flex flex-col gap-1 border-b pb-2 text-sm"
            >
              <div className="flex justify-between gap-2">
                <span className="font-medium">{line.product.name}</span>
                <span>{money(lineTotal(line))}</span>
              </div>
              <div className="flex items-center gap-1">
                <button
                  type="button"
                  className={iconButton}
                  aria-label={`One less ${line.product.name}`}
                  disabled={busy}
                  onClick={() => {
                    dispatch({
                      type: 'quantity',
                      productId: line.product.id,
                      quantity: line.quantity - 1,
                    });
                  }}
                >
                  <Minus className="h-3 w-3" aria-hidden />
                </button>
                <input
                  aria-label={`Quantity of ${line.product.name}`}
                  inputMode="numeric"
                  className="w-12 rounded border bg-background px-1 text-center"
                  value={line.quantity}
                  disabled={busy}
                  onChange={(event) => {
                    const value = Number(event.target.value);
                    if (Number.isInteger(value) && value >= 0 && value <= 100_000) {
                      dispatch({ type: 'quantity', productId: line.product.id, quantity: value });
                    }
                  }}
                />
                <button
                  type="button"
                  className={iconButton}
                  aria-label={`One more ${line.product.name}`}
                  disabled={busy}
                  onClick={() => {
                    dispatch({ type: 'add', product: line.product });
                  }}
                >
                  <Plus className="h-3 w-3" aria-hidden />
                </button>
                <span className="ml-1 text-xs text-muted-foreground">{`× ${money(Math.round(line.product.unit_price * 100))}`}</span>
                <button
                  type="button"
                  className={`${iconButton} ml-auto`}
                  aria-label={`Remove ${line.product.name}`}
                  disabled={busy}
                  onClick={() => {
                    dispatch({ type: 'remove', productId: line.product.id });
                  }}
                >
                  <Trash2 className="h-3 w-3" aria-hidden />
                </button>
              </div>
            </li>
          ))}
        </ul>
      )}
      <dl className="flex flex-col gap-1 border-t pt-2 text-sm">
        {lines.map((line) => (
          <div
            key={line.label}
            className={`flex justify-between ${line.kind === 'total' ? 'text-base font-semibold' : ''}`}
          >
            <dt>{line.label}</dt>
            <dd>{line.kind === 'discount' ? `-${money(line.minor)}` : money(line.minor)}</dd>
          </div>
        ))}
      </dl>
      <div className="flex gap-2">
        <button
          type="button"
          className="flex-1 rounded-md border px-3 py-2 text-sm disabled:opacity-50"
          disabled={cart.length === 0 || busy}
          onClick={() => {
            dispatch({ type: 'clear' });
          }}
        >
          Clear (F8)
        </button>
        <button
          type="button"
          className="flex-1 rounded-md bg-primary px-3 py-2 text-sm text-primary-foreground disabled:opacity-50"
          disabled={cart.length === 0 || busy}
          onClick={onPay}
        >
          Pay (F2)
        </button>
      </div>
    </section>
  );
}
