import { z } from 'zod';
import { badRequest } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { MEASURED_UNITS } from './records.ts';

// Body pieces the point-of-sale routes share. Amounts arrive as numbers of currency units with at
// most two decimals and are kept in minor units; quantities arrive as numbers of units with at most
// three decimals and are kept in thousandths.

/** The largest amount one price, payment or sale may hold: a hundred billion currency units. */
export const MAX_AMOUNT = 100_000_000_000;
/** The largest quantity one line may move. */
export const MAX_QUANTITY = 1_000_000;

const number = () =>
  z.number({ error: 'must be a number' }).refine(Number.isFinite, 'must be a number');

/** A money amount in currency units, turned into minor units. */
export const money = (min: 'positive' | 'zero-or-more' = 'zero-or-more') =>
  number()
    .refine((value) => (min === 'positive' ? value > 0 : value >= 0), {
      message: min === 'positive' ? 'must be greater than 0' : 'must be 0 or more',
    })
    .refine((value) => value <= MAX_AMOUNT, `must be at most ${MAX_AMOUNT.toLocaleString('en')}`)
    .refine((value) => Math.abs(value * 100 - Math.round(value * 100)) < 1e-6, {
      message: 'must have at most two decimals',
    })
    .transform((value) => Math.round(value * 100));

/** A quantity in units, turned into thousandths. */
export const quantity = (min: 'positive' | 'zero-or-more' = 'positive') =>
  number()
    .refine((value) => (min === 'positive' ? value > 0 : value >= 0), {
      message: min === 'positive' ? 'must be greater than 0' : 'must be 0 or more',
    })
    .refine(
      (value) => value <= MAX_QUANTITY,
      `must be at most ${MAX_QUANTITY.toLocaleString('en')}`,
    )
    .refine((value) => Math.abs(value * 1000 - Math.round(value * 1000)) < 1e-6, {
      message: 'must have at most three decimals',
    })
    .transform((value) => Math.round(value * 1000));

/** Counted units (pieces, boxes) move in whole numbers; weighed and measured ones may not. */
export function requireWholeFor(
  unit: string,
  milli: number,
  fieldName: string,
  productName: string,
): void {
  if (!MEASURED_UNITS.has(unit) && milli % 1000 !== 0) {
    throw badRequest(
      `The field "${fieldName}" must be a whole number: ${productName} is sold by the ${unit}.`,
    );
  }
}

/** A query value left empty counts as not given. */
export const unlessBlank = <T extends z.ZodType>(schema: T) =>
  z.preprocess((value) => (value === '' ? undefined : value), schema.optional());

const DATE = /^\d{4}-\d{2}-\d{2}$/;
export const dateOnly = () =>
  z
    .string()
    .regex(DATE, 'must be a date such as 2025-01-31')
    .refine((value) => !Number.isNaN(Date.parse(value)), 'must be a real date');

export const optionalId = () => unlessBlank(field.id());
export const flag = () =>
  unlessBlank(z.enum(['true', 'false'], { error: 'must be true or false' })).transform((value) =>
    value === undefined ? undefined : value === 'true',
  );
