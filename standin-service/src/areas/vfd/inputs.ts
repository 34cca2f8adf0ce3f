import { z } from 'zod';
import * as field from '../../core/fields.ts';
import { AMOUNT_FIELDS, RETURN_STATUSES, RETURN_TYPES, TEXT_FIELDS } from './records.ts';

// What the receipt scanner's routes accept.

const DATE = /^\d{4}-\d{2}-\d{2}$/;

/** A calendar day "YYYY-MM-DD" that exists. */
export const day = () =>
  z
    .string()
    .trim()
    .regex(DATE, 'must be a date written YYYY-MM-DD')
    .refine((value) => {
      const date = new Date(`${value}T00:00:00Z`);
      return !Number.isNaN(date.getTime()) && date.toISOString().startsWith(value);
    }, 'must be a date that exists');

export const CreateReturnBody = z
  .object({
    name: field.text(200),
    start_date: day(),
    end_date: day(),
    return_session_type: field.oneOf(RETURN_TYPES).default('LOCAL'),
  })
  .refine((body) => body.end_date >= body.start_date, {
    message: 'must not be before start_date',
    path: ['end_date'],
  });

const whole = (min: number, max: number) =>
  z.coerce.number({ error: 'must be a number' }).int('must be a whole number').min(min).max(max);

const unlessBlank = <T extends z.ZodType>(schema: T) =>
  z.preprocess((value) => (value === '' || value === null ? undefined : value), schema.optional());

export const ListReturnsQuery = z.object({
  status: unlessBlank(field.oneOf(RETURN_STATUSES)),
  return_session_type: unlessBlank(field.oneOf(RETURN_TYPES)),
  search: unlessBlank(field.optionalText(200)),
  offset: unlessBlank(whole(0, 1_000_000)),
  limit: unlessBlank(whole(1, 500)),
});

export const ScanBody = z.object({
  qr_data: z.string({ error: 'must be text' }).max(2000, 'must be at most 2000 characters long'),
  session_id: field.id(),
  preview: z.boolean().default(true),
});

const amount = () =>
  z.coerce
    .number({ error: 'must be a number' })
    .refine(Number.isFinite, 'must be a number')
    .refine((value) => Math.abs(value) < 1e13, 'is too large');

const ItemBody = z.object({
  id: z.union([z.string(), z.number()]).optional(),
  description: z.string().trim().max(500, 'must be at most 500 characters long').default(''),
  qty: amount().default(0),
  amount: amount().default(0),
});

export const StoreReceiptBody = z.object({
  session_id: field.id(),
  synced: z.boolean().default(true),
  items: z.array(ItemBody, { error: 'must be a list of items' }).max(500).default([]),
  ...Object.fromEntries(TEXT_FIELDS.map((name) => [name, field.optionalText(2000)])),
  ...Object.fromEntries(AMOUNT_FIELDS.map((name) => [name, amount().optional()])),
}) as unknown as z.ZodType<StoreReceiptInput>;

export type StoreReceiptInput = {
  session_id: string;
  synced: boolean;
  items: { id?: string | number; description: string; qty: number; amount: number }[];
} & Partial<Record<(typeof TEXT_FIELDS)[number], string>> &
  Partial<Record<(typeof AMOUNT_FIELDS)[number], number>>;
