import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { posApi } from '../api';
import type { Receipt, SaleRequest } from '../types';
import { useSale } from './useTill';

const request: SaleRequest = {
  items: [{ product_id: 'p-1', quantity: 1 }],
  payments: [{ method: 'cash', amount: 1000 }],
};

describe('selling from the till', () => {
  it('sends one sale at a time, and a sale taken is never reported as failed', async () => {
    let finish: (value: {
      sale: { id: string; receipt_number: string; total: number };
    }) => void = () => undefined;
    const createSale = vi.spyOn(posApi, 'createSale').mockReturnValue(
      new Promise((resolve) => {
        finish = resolve;
      }),
    );
    vi.spyOn(posApi, 'getReceipt').mockRejectedValue(new Error('HTTP 502'));
    const onSold = vi.fn();
    const { result } = renderHook(() => useSale('org-1', onSold));

    let first: Promise<void> = Promise.resolve();
    act(() => {
      first = result.current.sell(request);
    });
    expect(result.current.sending).toBe(true);
    // A second press (F2 confirm, F5) while the first is on its way sends nothing.
    await act(() => result.current.sell(request));
    expect(createSale).toHaveBeenCalledTimes(1);

    await act(async () => {
      finish({ sale: { id: 's-1', receipt_number: 'R-000001', total: 1000 } });
      await first;
    });
    expect(onSold).toHaveBeenCalledWith({
      receipt: null,
      receiptNumber: 'R-000001',
      receiptError: 'The sale is recorded, but its receipt could not be loaded.',
    });
    expect(result.current.sending).toBe(false);
  });

  it('leaves the cart alone when the service refuses the sale', async () => {
    vi.spyOn(posApi, 'createSale').mockRejectedValue(new Error('Insufficient stock of Soap'));
    const getReceipt = vi.spyOn(posApi, 'getReceipt').mockResolvedValue({} as Receipt);
    const onSold = vi.fn();
    const { result } = renderHook(() => useSale('org-1', onSold));
    await expect(act(() => result.current.sell(request))).rejects.toThrow('Insufficient stock');
    expect(onSold).not.toHaveBeenCalled();
    expect(getReceipt).not.toHaveBeenCalled();
    expect(result.current.inFlight.current).toBe(false);
  });
});
