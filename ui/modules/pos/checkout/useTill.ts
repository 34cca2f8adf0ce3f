import { useCallback, useEffect, useRef, useState } from 'react';
import { posApi } from '../api';
import { cartSums, type CartLine } from '../cart';
import { rateBp, taxOf, toMajor } from '../money';
import type { PaymentMethod, Receipt, SaleRequest } from '../types';

// The till's sale: one sale at a time. Once the service has taken a sale it is never reported as
// failed (the cart is emptied even if its receipt then cannot be read), so it is never sold twice.

export interface TaxRule {
  bp: number;
  inclusive: boolean;
}

export interface Outcome {
  receipt: Receipt | null;
  receiptNumber: string;
  /** Set when the sale went through but its receipt could not be read. */
  receiptError: string | null;
}

export function useTaxRule(orgId: string): TaxRule {
  const [rule, setRule] = useState<TaxRule>({ bp: 0, inclusive: true });
  useEffect(() => {
    let alive = true;
    posApi
      .getConfig(orgId)
      .then((config) => {
        if (alive)
          setRule({ bp: rateBp(config.tax_rate), inclusive: config.tax_inclusive ?? true });
      })
      .catch((error: unknown) => {
        console.error('[POS] Failed to load configuration:', error);
      });
    return () => {
      alive = false;
    };
  }, [orgId]);
  return rule;
}

/** The amount due for the cart, in minor units. */
export const amountDue = (lines: readonly CartLine[], rule: TaxRule): number =>
  taxOf(cartSums(lines).total, rule.bp, rule.inclusive).due;

export function saleRequest(
  lines: readonly CartLine[],
  rule: TaxRule,
  method: PaymentMethod,
  locationId: string | null,
): SaleRequest {
  return {
    items: lines.map((line) => ({
      product_id: line.product.id,
      quantity: line.quantity,
      ...(line.discount_amount > 0 ? { discount_amount: line.discount_amount } : {}),
    })),
    payments: [{ method, amount: toMajor(amountDue(lines, rule)) }],
    ...(locationId !== null ? { location_id: locationId } : {}),
  };
}

export function useSale(orgId: string, onSold: (outcome: Outcome) => void) {
  const inFlight = useRef(false);
  const [sending, setSending] = useState(false);

  const sell = useCallback(
    async (request: SaleRequest): Promise<void> => {
      if (inFlight.current) return;
      inFlight.current = true;
      setSending(true);
      try {
        // A refusal here rejects to the caller: nothing was sold.
        const { sale } = await posApi.createSale(orgId, request);
        let outcome: Outcome;
        try {
          outcome = {
            receipt: await posApi.getReceipt(orgId, sale.id),
            receiptNumber: sale.receipt_number,
            receiptError: null,
          };
        } catch (error) {
          console.error('[POS] Sale recorded but its receipt could not be read:', error);
          outcome = {
            receipt: null,
            receiptNumber: sale.receipt_number,
            receiptError: 'The sale is recorded, but its receipt could not be loaded.',
          };
        }
        onSold(outcome);
      } finally {
        inFlight.current = false;
        setSending(false);
      }
    },
    [orgId, onSold],
  );

  return { sell, sending, inFlight };
}
