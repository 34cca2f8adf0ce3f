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
