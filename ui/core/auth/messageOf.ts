/** The failure's message, or the fixed sentence when the failure is not an error object. */
export function messageOf(error: unknown, fallback: string): string {
  return error instanceof Error ? error.message : fallback;
}
