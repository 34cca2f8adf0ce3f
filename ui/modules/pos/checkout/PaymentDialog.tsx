import { useEffect, useRef, useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { money, parseCash, quickAmounts } from '../money';
import type { PaymentMethod } from '../types';
import { ErrorLine } from '../../shared/ErrorLine';

const METHODS: readonly { value: PaymentMethod; label: string }[] = [
  { value: 'cash', label: 'Cash' },
  { value: 'mpesa', label: 'M-Pesa' },
  { value: 'airtel_money', label: 'Airtel' },
  { value: 'tigo_pesa', label: 'Tigo' },
];

interface Props {
  /** The amount due in minor units. */
  due: number;
  sending: boolean;
  onConfirm: (method: PaymentMethod) => Promise<void>;
  onClose: () => void;
}

const plain = (minor: number) => String(minor / 100);

/** Takes the payment: the method, and for cash what was handed over and the change. */
export function PaymentDialog({ due, sending, onConfirm, onClose }: Props) {
  const [method, setMethod] = useState<PaymentMethod>('cash');
  const [received, setReceived] = useState('');
  const [error, setError] = useState<string | null>(null);
  const cashBox = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (method !== 'cash') return;
    const timer = window.setTimeout(() => cashBox.current?.focus(), 100);
    return () => {
      window.clearTimeout(timer);
    };
  }, [method]);

  const tendered = parseCash(received);
  const change = tendered === null ? null : tendered - due;
  const allowed = !sending && (method !== 'cash' || (change !== null && change >= 0));

  const confirm = () => {
    if (!allowed) return;
    setError(null);
    onConfirm(method).catch((reason: unknown) => {
      const message = reason instanceof Error ? reason.message : '';
      setError(message || 'Payment failed. Please try again.');
    });
  };

  const confirmLabel = sending
    ? 'Processing...'
    : method === 'cash' && change !== null && change >= 0
      ? `Confirm — Change ${money(change)}`
      : 'Confirm Payment';

  return (
    <DialogFrame title="Payment" onClose={onClose}>
      <div className="rounded-md bg-muted p-3 text-center">
        <div className="text-xs text-muted-foreground">Total Due</div>
        <div className="text-2xl font-semibold">{money(due)}</div>
      </div>
      <div className="grid grid-cols-4 gap-2" role="radiogroup" aria-label="Payment method">
        {METHODS.map((entry) => (
          <button
            key={entry.value}
            type="button"
            role="radio"
            aria-checked={method === entry.value}
            className={`rounded-md border px-2 py-2 text-sm ${
              method === entry.value ? 'border-primary bg-primary/10 font-medium' : 'hover:bg-muted'
            }`}
            onClick={() => {
              setMethod(entry.value);
            }}
          >
            {entry.label}
          </button>
        ))}
      </div>
      {method === 'cash' ? (
        <div className="flex flex-col gap-2">
          <label className="text-sm font-medium" htmlFor="pos-cash-received">
            Cash Received (TZS)
          </label>
          <div className="flex gap-2">
            <input
              id="pos-cash-received"
              ref={cashBox}
              inputMode="decimal"
              className="flex-1 rounded-md border bg-background px-3 py-2"
              value={received}
              onChange={(event) => {
                setReceived(event.target.value);
              }}
              onKeyDown={(event) => {
                if (event.key === 'Enter') {
                  event.preventDefault();
                  confirm();
                }
              }}
            />
            <button
              type="button"
              className="rounded-md border px-3 text-sm"
              onClick={() => {
                setReceived(plain(due));
              }}
            >
              Exact
            </button>
          </div>
          <div className="flex flex-wrap gap-2">
            {quickAmounts(due).map((amount) => (
              <button
                key={amount}
                type="button"
                className="rounded-md border px-2 py-1 text-xs hover:bg-muted"
                onClick={() => {
                  setReceived(plain(amount));
                }}
              >
                {(amount / 100).toLocaleString('en-TZ')}
              </button>
            ))}
          </div>
          {received.trim() !== '' &&
            (change === null ? (
              <p className="text-sm text-destructive">Enter an amount such as 5000 or 5000.50</p>
            ) : change >= 0 ? (
              <p className="text-sm font-medium text-green-600">{`Change ${money(change)}`}</p>
            ) : (
              <p className="text-sm font-medium text-red-600">{`Insufficient ${money(-change)}`}</p>
            ))}
        </div>
      ) : (
        <div className="rounded-md border p-3 text-sm text-muted-foreground">
          <p>Mobile money integration coming soon.</p>
          <p>For now, record as cash payment.</p>
        </div>
      )}
      <ErrorLine error={error} />
      <div className="flex justify-end gap-2">
        <button
          type="button"
          className="rounded-md border px-3 py-2 text-sm"
          disabled={sending}
          onClick={onClose}
        >
          Cancel (Esc)
        </button>
        <button
          type="button"
          className="rounded-md bg-primary px-3 py-2 text-sm text-primary-foreground disabled:opacity-50"
          disabled={!allowed}
          onClick={confirm}
        >
          {confirmLabel}
        </button>
      </div>
    </DialogFrame>
  );
}
