import type { ZodError, ZodType } from 'zod';

/** An error that becomes an HTTP answer `{ error }` with the given status. */
export class HttpError extends Error {
  constructor(
    readonly statusCode: number,
    message: string,
  ) {
    super(message);
    this.name = 'HttpError';
  }
}

export const badRequest = (message: string): HttpError => new HttpError(400, message);
export const unauthorized = (
  message = 'Please sign in again: your session is missing or has expired.',
): HttpError => new HttpError(401, message);
export const forbidden = (message: string): HttpError => new HttpError(403, message);
export const notFound = (message: string): HttpError => new HttpError(404, message);
export const conflict = (message: string): HttpError => new HttpError(409, message);

function fieldName(path: readonly PropertyKey[]): string {
  return path
    .map((part, index) =>
      typeof part === 'number' ? `[${part}]` : `${index > 0 ? '.' : ''}${String(part)}`,
    )
    .join('');
}

function valueAt(root: unknown, path: readonly PropertyKey[]): unknown {
  let value = root;
  for (const part of path) {
    if (value === null || typeof value !== 'object') return undefined;
    value = (value as Record<PropertyKey, unknown>)[part];
  }
  return value;
}

/** Turns the first problem zod found into one readable sentence. */
export function describeValidationError(error: ZodError, where: string, input: unknown): string {
  const issue = error.issues[0];
  if (!issue) return `The ${where} is not valid.`;
  const field = fieldName(issue.path);
  if (!field) {
    if (issue.code === 'invalid_type') return `The ${where} must be a JSON object.`;
    return `The ${where} is not valid: ${issue.message}.`;
  }
  if (issue.code === 'invalid_type') {
    if (valueAt(input, issue.path) === undefined) return `The field "${field}" is required.`;
    return `The field "${field}" must be ${article(issue.expected)}.`;
  }
  return `The field "${field}" ${issue.message}.`;
}

function article(expected: string): string {
  switch (expected) {
    case 'string':
      return 'text';
    case 'array':
      return 'a list';
    case 'object':
      return 'an object';
    case 'int':
      return 'a whole number';
    case 'boolean':
      return 'true or false';
    default:
      return `a ${expected}`;
  }
}

/** Validates outside input against a schema; a mismatch becomes a 400 with a readable sentence. */
export function parseInput<T>(schema: ZodType<T>, value: unknown, where = 'request body'): T {
  const result = schema.safeParse(value ?? {});
  if (!result.success) throw badRequest(describeValidationError(result.error, where, value ?? {}));
  return result.data;
}
