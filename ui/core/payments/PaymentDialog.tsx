import { CheckCircle2, Clock, LoaderCircle, Smartphone, XCircle } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { messageOf } from '../auth/messageOf';
import { localPhoneDigits, phoneFieldText, COUNTRY_CODE } from './phoneNumber';
import {
  createPaymentService,
  type PaymentPurchase,
  type PaymentRecord,
  type PaymentService,
  type PaymentType,
} from './paymentService';
import { formatShillings, providerName, receivedViaName } from './paymentTexts';

export const POLL_PERIOD_SECONDS = 3;
export const PATIENCE_SECONDS = 120;

type Step = 'method' | 'phone' | 'processing' | 'result';

export interface PaymentDialogProps extends PaymentPurchase {
  /** Called with the payment when the user closes a successful payment. */
  onSuccess: (record: PaymentRecord) => void;
  /** Called when the user leaves without a successful payment. */
  onCancel: () => void;
  service?: PaymentService;
}

const METHODS: readonly {
  type: PaymentType;
  icon: string;
  label: string;
  subtitle: string;
}[] = [
  {
    type: 'mobile',
    icon: '📱',
    label: 'Mobile Money',
    subtitle: 'M-Pesa, Airtel Money, Tigo Pesa',
  },
  { type: 'card', icon: '💳', label: 'Card', subtitle: 'Visa / Mastercard' },
];

const defaultService = createPaymentService();

const primaryButton =
  'inline-flex w-full items-center justify-center gap-2 rounded-md bg-primary px-4 py-2 text-sm ' +
  'font-medium text-primary-foreground hover:bg-primary/90 disabled:cursor-not-allowed ' +
  'disabled:opacity-50';
const secondaryButton =
  'inline-flex w-full items-center justify-center rounded-md border px-4 py-2 text-sm ' +
  'font-medium hover:bg-accent disabled:cursor-not-allowed disabled:opacity-50';

/** Takes one payment by mobile money or card and waits for the payment service's verdict. */
export function PaymentDialog({
  amount,
  description,
  metadata,
  onSuccess,
  onCancel,
  service = defaultService,
}: PaymentDialogProps) {
  const [step, setStep] = useState<Step>('method');
  const [paymentType, setPaymentType] = useState<PaymentType>('mobile');
  const [provider, setProvider] = useState('');
  const [phone, setPhone] = useState('');
  const [creating, setCreating] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [reference, setReference] = useState<string | null>(null);
  const [record, setRecord] = useState<PaymentRecord | null>(null);
  const [waited, setWaited] = useState(0);
  const open = useRef(true);

  useEffect(() => {
    open.current = true;
    return () => {
      open.current = false;
    };
  }, []);

  useEffect(() => {
    if (step !== 'processing' || reference === null) return;
    let decided = false;
    let seconds = 0;
    // One clock drives the counter and the reads, whatever the answers do.
    const clock = window.setInterval(() => {
      seconds += 1;
      setWaited(seconds);
      if (seconds >= PATIENCE_SECONDS) {
        window.clearInterval(clock);
        return;
      }
      if (seconds % POLL_PERIOD_SECONDS !== 0) return;
      service.read(reference).then(
        (answer) => {
          if (decided || answer.status === 'pending') return;
          decided = true;
          window.clearInterval(clock);
          setRecord(answer);
          setStep('result');
        },
        () => {
          // A failed read says nothing about the payment; the next one may.
        },
      );
    }, 1000);
    return () => {
      decided = true;
      window.clearInterval(clock);
    };
  }, [step, reference, service]);

  const create = async (type: PaymentType, chosenProvider: string, phoneNumber?: string) => {
    setCreating(true);
    setError(null);
    try {
      const created = await service.create({
        amount,
        payment_type: type,
        ...(type === 'mobile' ? { provider: chosenProvider } : {}),
        ...(phoneNumber === undefined ? {} : { phone_number: phoneNumber }),
        description,
        metadata,
      });
      if (!open.current) return;
      setWaited(0);
      setReference(created);
      setStep('processing');
    } catch (failure) {
      if (open.current) setError(messageOf(failure, 'Failed to create payment'));
    } finally {
      if (open.current) setCreating(false);
    }
  };

  const choose = (type: PaymentType) => {
    setPaymentType(type);
    setProvider(type);
    if (type === 'mobile') setStep('phone');
    else void create('card', 'card');
  };

  const localDigits = localPhoneDigits(phone);
  const payByPhone = () => {
    if (localDigits === null) return;
    void create(paymentType, provider, `${COUNTRY_CODE}${localDigits}`);
  };

  const tryAgain = () => {
    setProvider('');
    setReference(null);
    setRecord(null);
    setError(null);
    setStep('method');
  };

  const amountText = formatShillings(amount);

  return (
    <div className="fixed inset-0 z-[100] flex items-center justify-center bg-black/60 p-4">
      <div
        role="dialog"
        aria-modal="true"
        aria-label="Payment"
        className="w-full max-w-sm rounded-xl border bg-card p-6 text-card-foreground shadow-xl"
      >
        {step !== 'result' && (
          <div className="mb-4 text-center">
            <p className="text-2xl font-bold">{amountText}</p>
            <p className="mt-1 text-sm text-muted-foreground">{description}</p>
          </div>
        )}
        {step !== 'result' && error !== null && (
          <p
            role="alert"
            className="mb-4 rounded-md border border-destructive/40 bg-destructive/10 px-3 py-2 text-sm text-destructive"
          >
            {error}
          </p>
        )}

        {step === 'method' && (
          <div className="flex flex-col gap-3">
            <h2 className="text-sm font-semibold">Select Payment Method</h2>
            {METHODS.map((method) => (
              <button
                key={method.type}
                type="button"
                disabled={creating}
                onClick={() => {
                  choose(method.type);
                }}
                className="flex items-center gap-3 rounded-lg border p-3 text-left hover:bg-accent disabled:cursor-not-allowed disabled:opacity-50"
              >
                <span className="text-2xl" aria-hidden="true">
                  {method.icon}
                </span>
                <span>
                  <span className="block text-sm font-medium">{method.label}</span>
                  <span className="block text-xs text-muted-foreground">{method.subtitle}</span>
                </span>
                {creating && paymentType === method.type && (
                  <LoaderCircle className="ml-auto h-4 w-4 animate-spin" aria-hidden="true" />
                )}
              </button>
            ))}
            <button type="button" className={secondaryButton} onClick={onCancel}>
              Cancel
            </button>
          </div>
        )}

        {step === 'phone' && (
          <form
            className="flex flex-col gap-3"
            onSubmit={(event) => {
              event.preventDefault();
              payByPhone();
            }}
          >
            <div className="flex items-center justify-between">
              <span className="inline-flex items-center gap-1 rounded-full bg-primary/10 px-3 py-1 text-xs font-medium text-primary">
                <Smartphone className="h-3 w-3" aria-hidden="true" />
                {providerName(provider)}
              </span>
              <span className="text-sm font-medium">{amountText}</span>
            </div>
            <label htmlFor="payment-phone" className="text-sm font-medium">
              Phone Number
            </label>
            <div className="flex items-center rounded-md border focus-within:ring-2 focus-within:ring-ring">
              <span className="border-r px-3 py-2 text-sm text-muted-foreground">+255</span>
              <input
                id="payment-phone"
                autoFocus
                inputMode="numeric"
                autoComplete="tel-national"
                placeholder="7XXXXXXXX"
                value={phone}
                onChange={(event) => {
                  setPhone(phoneFieldText(event.target.value));
                }}
                className="min-w-0 flex-1 bg-transparent px-3 py-2 text-sm outline-none"
              />
            </div>
            {phone !== '' && localDigits === null && (
              <p className="text-xs text-destructive">Enter 9 digits after 255</p>
            )}
            <button
              type="submit"
              className={primaryButton}
              disabled={localDigits === null || creating}
            >
              {creating ? 'Creating payment...' : `Pay ${amountText}`}
            </button>
            <button
              type="button"
              className={secondaryButton}
              disabled={creating}
              onClick={() => {
                setStep('method');
              }}
            >
              Back
            </button>
          </form>
        )}

        {step === 'processing' && (
          <div className="flex flex-col items-center gap-3 text-center">
            <LoaderCircle className="h-10 w-10 animate-spin text-primary" aria-hidden="true" />
            <h2 className="text-lg font-semibold">Processing Payment...</h2>
            <p className="text-sm text-muted-foreground">
              Check your phone and enter your {providerName(provider)} PIN to confirm the payment of{' '}
              {amountText}
            </p>
            {waited >= PATIENCE_SECONDS ? (
              <p className="text-sm text-destructive">Taking too long? Try again</p>
            ) : (
              <p className="inline-flex items-center gap-1 text-xs text-muted-foreground">
                <Clock className="h-3 w-3" aria-hidden="true" />
                Waiting... {waited}s
              </p>
            )}
            <button type="button" className={secondaryButton} onClick={onCancel}>
              Cancel
            </button>
          </div>
        )}

        {step === 'result' && record !== null && (
          <PaymentResult
            record={record}
            amountText={amountText}
            provider={provider}
            onDone={() => {
              onSuccess(record);
            }}
            onTryAgain={tryAgain}
            onCancel={onCancel}
          />
        )}
      </div>
    </div>
  );
}

function PaymentResult({
  record,
  amountText,
  provider,
  onDone,
  onTryAgain,
  onCancel,
}: {
  record: PaymentRecord;
  amountText: string;
  provider: string;
  onDone: () => void;
  onTryAgain: () => void;
  onCancel: () => void;
}) {
  if (record.status === 'completed') {
    return (
      <div className="flex flex-col items-center gap-3 text-center">
        <CheckCircle2 className="h-12 w-12 text-green-600" aria-hidden="true" />
        <h2 className="text-lg font-semibold">Payment Successful!</h2>
        <p className="text-sm text-muted-foreground">
          {amountText} received via {receivedViaName(provider)}
        </p>
        {record.reference !== undefined && record.reference !== '' && (
          <p className="font-mono text-xs text-muted-foreground">Ref: {record.reference}</p>
        )}
        <button type="button" className={primaryButton} onClick={onDone}>
          Done
        </button>
      </div>
    );
  }
  const expired = record.status === 'expired';
  const reason =
    typeof record.failure_reason === 'string' && record.failure_reason !== ''
      ? record.failure_reason
      : 'An error occurred while processing your payment';
  return (
    <div className="flex flex-col items-center gap-3 text-center">
      {expired ? (
        <Clock className="h-12 w-12 text-amber-500" aria-hidden="true" />
      ) : (
        <XCircle className="h-12 w-12 text-destructive" aria-hidden="true" />
      )}
      <h2 className="text-lg font-semibold">{expired ? 'Payment Expired' : 'Payment Failed'}</h2>
      <p className="text-sm text-muted-foreground">
        {expired ? 'The payment window has closed' : reason}
      </p>
      <button type="button" className={primaryButton} onClick={onTryAgain}>
        Try Again
      </button>
      <button type="button" className={secondaryButton} onClick={onCancel}>
        Cancel
      </button>
    </div>
  );
}
