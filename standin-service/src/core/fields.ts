import { z } from 'zod';

// Schema pieces shared by the areas. Messages finish the sentence "The field "x" ...".

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export const text = (max = 500) =>
  z.string().trim().min(1, 'must not be empty').max(max, `must be at most ${max} characters long`);

export const optionalText = (max = 5000) =>
  z.string().trim().max(max, `must be at most ${max} characters long`).optional();

/** A text that may be sent as null (or empty) to clear it. */
export const clearableText = (max = 5000) =>
  z.string().trim().max(max, `must be at most ${max} characters long`).nullable().optional();

/** A field that may be left out, sent as null, or sent empty (which counts as not given). */
export const blankless = <T extends z.ZodType>(schema: T) =>
  z.preprocess((value) => (value === '' ? null : value), schema.nullable().optional());

export const email = () =>
  z
    .string()
    .trim()
    .toLowerCase()
    .max(254, 'must be at most 254 characters long')
    .regex(EMAIL, 'must be an e-mail address such as name@example.com');

export const password = () =>
  z
    .string()
    .min(8, 'must be at least 8 characters long')
    .max(200, 'must be at most 200 characters long');

export const otp = () =>
  z
    .string()
    .trim()
    .regex(/^\d{6}$/, 'must be the 6-digit code from the e-mail');

export const id = () => z.string().trim().min(1, 'must not be empty').max(200, 'is too long');

export const idList = () => z.array(id(), { error: 'must be a list of ids' });

export const oneOf = <const T extends readonly [string, ...string[]]>(values: T) =>
  z.enum(values, { error: `must be one of ${values.map((value) => `"${value}"`).join(', ')}` });

export const httpUrl = () =>
  z
    .string()
    .trim()
    .max(2000, 'is too long')
    .regex(/^https?:\/\/\S+$/i, 'must be an http or https address');

const wholeNumber = () =>
  z.coerce.number({ error: 'must be a number' }).int('must be a whole number');

/** Query of a list paged by number: `page` from 1 and `per_page`. */
export const pageQuery = (defaultPerPage = 20, maxPerPage = 100) =>
  z.object({
    page: wholeNumber().min(1, 'must be 1 or more').default(1),
    per_page: wholeNumber()
      .min(1, 'must be 1 or more')
      .max(maxPerPage, `must be at most ${maxPerPage}`)
      .default(defaultPerPage),
  });

/** Query of a list paged by position: `offset` from 0 and `limit`. */
export const offsetQuery = (defaultLimit = 50, maxLimit = 500) =>
  z.object({
    offset: wholeNumber().min(0, 'must be 0 or more').default(0),
    limit: wholeNumber()
      .min(1, 'must be 1 or more')
      .max(maxLimit, `must be at most ${maxLimit}`)
      .default(defaultLimit),
  });
