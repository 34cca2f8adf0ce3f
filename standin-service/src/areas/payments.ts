import type { FastifyInstance } from 'fastify';
import { randomBytes } from 'node:crypto';
import { z } from 'zod';
import type { Area, ServiceContext } from '../core/context.ts';
import { badRequest, notFound, parseInput } from '../core/errors.ts';
import * as field from '../core/fields.ts';
import { currentUser } from '../core/http.ts';

// Mobile-money and card payments. A payment stays "pending" until it settles, either by itself
// after the configured delay or when a test settles it through the control interface.

export interface PaymentRecord {
  id: string;
  reference: string;
  user_id: string;
  amount: number;
  currency: 'TZS';
  payment_type: 'mobile' | 'card';
  provider: string;
  phone_number: string | null;
  description: string;
  metadata: Record<string, unknown>;
  status: string;
  failure_reason: string | null;
  created_at: string;
  completed_at: string | null;
}

type PaymentListener = (ctx: ServiceContext, payment: PaymentRecord) => void;
const completionListeners: PaymentListener[] = [];

/** Lets an area act on completed payments (for example crediting a purchased package). */
export function onPaymentCompleted(listener: PaymentListener): void {
  completionListeners.push(listener);
}

const payments = (ctx: ServiceContext) =>
  ctx.store.collection<PaymentRecord>('payments', {
    indexes: [['user_id']],
    unique: [{ fields: ['reference'], message: 'A payment with this reference already exists.' }],
  });

const SETTLE_JOB = 'payment.settle';

const CreatePaymentBody = z
  .object({
    amount: z.number().int('must be a whole number of shillings').positive('must be above 0'),
    payment_type: field.oneOf(['mobile', 'card']),
    provider: field.oneOf(['mobile', 'mpesa', 'airtel', 'tigo', 'card']).optional(),
    phone_number: z
      .string()
      .trim()
      .regex(/^255\d{9}$/, 'must be 255 followed by nine digits')
      .optional(),
    description: field.text(500),
    metadata: z.record(z.string(), z.unknown()).optional(),
  })
  .refine((body) => body.payment_type === 'card' || body.phone_number !== undefined, {
    message: 'is needed for mobile money',
    path: ['phone_number'],
  });

export function settlePayment(
  ctx: ServiceContext,
  reference: string,
  status: string,
  failureReason: string | null,
): PaymentRecord {
  const payment = payments(ctx).first({ reference });
  if (!payment) throw notFound('No payment has this reference.');
  if (payment.status !== 'pending') {
    throw badRequest(
      `The payment is already ${payment.status}; only a pending payment can settle.`,
    );
  }
  return ctx.store.transaction(() => {
    const settled = payments(ctx).update(payment.id, {
      status,
      failure_reason: status === 'completed' ? null : failureReason,
      completed_at: ctx.clock.iso(),
    });
    // What a completed payment buys is credited in the same transaction, or not at all.
    if (status === 'completed') for (const listener of completionListeners) listener(ctx, settled);
    ctx.scheduler.cancel(`${SETTLE_JOB}:${settled.id}`);
    return settled;
  });
}

function routes(app: FastifyInstance, ctx: ServiceContext): void {
  app.post('/payments/create', async (request, reply) => {
    const user = currentUser(request);
    const body = parseInput(CreatePaymentBody, request.body);
    const payment = payments(ctx).insert({
      id: ctx.store.newId(),
      reference: `VLM-${randomBytes(5).toString('hex').toUpperCase()}`,
      user_id: user.id,
      amount: body.amount,
      currency: 'TZS',
      payment_type: body.payment_type,
      provider: body.payment_type === 'card' ? 'card' : (body.provider ?? 'mobile'),
      phone_number: body.payment_type === 'card' ? null : (body.phone_number ?? null),
      description: body.description,
      metadata: body.metadata ?? {},
      status: 'pending',
      failure_reason: null,
      created_at: ctx.clock.iso(),
      completed_at: null,
    });
    const { settleAfterMs } = ctx.settings.payments;
    if (settleAfterMs !== null) {
      ctx.scheduler.after(
        SETTLE_JOB,
        settleAfterMs,
        { payment_id: payment.id },
        `${SETTLE_JOB}:${payment.id}`,
      );
    }
    return reply.code(201).send(payment);
  });

  app.get<{ Params: { reference: string } }>('/payments/:reference', async (request) => {
    const user = currentUser(request);
    const payment =
      payments(ctx).first({ reference: request.params.reference }) ??
      payments(ctx).get(request.params.reference);
    if (!payment || payment.user_id !== user.id)
      throw notFound('No payment of yours has this reference.');
    return payment;
  });
}

export const paymentsArea: Area = {
  name: 'payments',
  routes: { api: routes },
  setup(ctx) {
    // The provider settles a pending payment after a while; the outcome is the one set when it does.
    ctx.scheduler.handle(SETTLE_JOB, (payload) => {
      const current = payments(ctx).get(String(payload.payment_id));
      if (current?.status !== 'pending') return;
      const { outcome, failureReason } = ctx.settings.payments;
      const reason =
        outcome === 'failed'
          ? (failureReason ?? 'The payment was declined by the provider.')
          : null;
      settlePayment(ctx, current.reference, outcome, reason);
    });
  },
};
