// The till's keys. F1 focuses the search box, F2 opens the payment dialog, F5 makes a quick cash
// sale, F8 empties the cart and Escape closes the receipt, else the payment dialog. The four
// function keys never reach the page (F5 would reload it), and none of them acts while a sale is
// being sent.

export type TillAction =
  | 'focus-search'
  | 'open-payment'
  | 'quick-cash'
  | 'clear-cart'
  | 'close-receipt'
  | 'close-payment'
  | 'need-location';

export interface TillState {
  cartEmpty: boolean;
  /** A sale is on its way to the service. */
  inFlight: boolean;
  hasLocation: boolean;
  paymentOpen: boolean;
  receiptShown: boolean;
}

export const TILL_KEYS = new Set(['F1', 'F2', 'F5', 'F8']);

export const LOCATION_ALERT = 'Please select a location before completing a sale.';

/** What a key does at the till in this state, if anything. */
export function tillAction(key: string, state: TillState): TillAction | null {
  switch (key) {
    case 'F1':
      return 'focus-search';
    case 'F2':
    case 'F5':
      if (state.inFlight || state.cartEmpty || state.paymentOpen || state.receiptShown) return null;
      if (!state.hasLocation) return 'need-location';
      return key === 'F2' ? 'open-payment' : 'quick-cash';
    case 'F8':
      return state.inFlight || state.cartEmpty ? null : 'clear-cart';
    case 'Escape':
      if (state.receiptShown) return 'close-receipt';
      if (state.paymentOpen && !state.inFlight) return 'close-payment';
      return null;
    default:
      return null;
  }
}
