export type QueryValue = string | number | boolean | null | undefined;

/**
 * Builds "?a=1&b=x" from the filters that are set, in the order given, each value URL-encoded.
 * Unset filters (undefined, null, empty text) are left out; with none set there is no "?" at all.
 */
export function buildQuery(filters: readonly (readonly [string, QueryValue])[]): string {
  const parts: string[] = [];
  for (const [key, value] of filters) {
    if (value === undefined || value === null || value === '') continue;
    parts.push(`${encodeURIComponent(key)}=${encodeURIComponent(String(value))}`);
  }
  return parts.length === 0 ? '' : `?${parts.join('&')}`;
}

/** Blank or whitespace-only text becomes undefined, so the field is left out of a request body. */
export function omitBlank(value: string | null | undefined): string | undefined {
  return value === undefined || value === null || value.trim() === '' ? undefined : value;
}
