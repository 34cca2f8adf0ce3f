import { createRoot } from 'react-dom/client';
import { PaymentDialog } from '../payments/PaymentDialog';
import type { PaymentPurchase, PaymentRecord } from '../payments/paymentService';

export type PaymentOutcome = { outcome: 'success'; record: PaymentRecord } | { outcome: 'cancel' };

export interface PaymentHarness {
  /** Shows the payments dialog as a selling screen would, and settles with how it ended. */
  open(purchase: PaymentPurchase): Promise<PaymentOutcome>;
}

declare global {
  interface Window {
    /** Set by a local build started with `?testBridge=1`, for browser tests of the payments dialog. */
    __velmoraPayments?: PaymentHarness;
  }
}

export function installPaymentHarness(): void {
  window.__velmoraPayments = {
    open(purchase) {
      return new Promise((resolve) => {
        const container = document.createElement('div');
        document.body.append(container);
        const root = createRoot(container);
        const finish = (outcome: PaymentOutcome) => {
          root.unmount();
          container.remove();
          resolve(outcome);
        };
        root.render(
          <PaymentDialog
            {...purchase}
            onSuccess={(record) => {
              finish({ outcome: 'success', record });
            }}
            onCancel={() => {
              finish({ outcome: 'cancel' });
            }}
          />,
        );
      });
    },
  };
}
