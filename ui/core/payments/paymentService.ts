import { environment } from '../env';
import { authStore } from '../auth/authStore';

export type PaymentType = 'mobile' | 'card';

/** What a caller sells: the amount in whole shillings, a description and its own metadata. */
export interface PaymentPurchase {
  amount: number;
  description: string;
  metadata: Record<string, unknown>;
}

export interface PaymentRequest extends PaymentPurchase {
  payment_type: PaymentType;
  provider?: string;
  phone_number?: string;
}

/** A payment as the payment service reports it. */
export interface PaymentRecord {
  id?: string;
  reference?: string;
  /** "pending", "completed", "expired", or anything else for a failure. */
  status: string;
  failure_reason?: string | null;
}

export interface PaymentService {
  /** Creates a payment and answers its reference. */
  create(request: PaymentRequest): Promise<string>;
  read(reference: string): Promise<PaymentRecord>;
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

function nonEmptyText(value: unknown): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}

async function answerBody(response: Response): Promise<unknown> {
  try {
    return JSON.parse(await response.text()) as unknown;
  } catch {
    return null;
  }
}

/**
 * The payment service of the Velmora API. It sits beside the REST client on purpose: a refused
 * payment must show the service's own words and never end the session.
 */
export function createPaymentService(
  base: string = `${environment.apiBase}/payments`,
  token: () => string | null = () => authStore.getState().token,
): PaymentService {
  const headers = (): Record<string, string> => {
    const current = token();
    return {
      'Content-Type': 'application/json',
      ...(current === null ? {} : { Authorization: `Bearer ${current}` }),
    };
  };

  return {
    async create(request) {
      const response = await fetch(`${base}/create`, {
        method: 'POST',
        headers: headers(),
        body: JSON.stringify(request),
      });
      const body = await answerBody(response);
      if (!response.ok) {
        const message = isObject(body)
          ? (nonEmptyText(body.error) ?? nonEmptyText(body.message))
          : null;
        throw new Error(message ?? `HTTP ${String(response.status)}`);
      }
      const reference = isObject(body)
        ? (nonEmptyText(body.reference) ?? nonEmptyText(body.id))
        : null;
      if (reference === null) throw new Error('The payment service answered without a reference');
      return reference;
    },

    async read(reference) {
      const response = await fetch(`${base}/${encodeURIComponent(reference)}`, {
        headers: headers(),
      });
      if (!response.ok) throw new Error(`HTTP ${String(response.status)}`);
      const body = await answerBody(response);
      if (!isObject(body) || typeof body.status !== 'string') {
        throw new Error('The payment service answered without a status');
      }
      return body as unknown as PaymentRecord;
    },
  };
}
