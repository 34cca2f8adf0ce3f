/** The colours sender names are drawn in, picked by a hash of the user id. */
export const SENDER_COLOURS = [
  '#f97316',
  '#8b5cf6',
  '#06b6d4',
  '#ec4899',
  '#eab308',
  '#14b8a6',
  '#f43f5e',
  '#6366f1',
  '#84cc16',
  '#a855f7',
] as const;

/**
 * The hash behind a sender's colour: for each UTF-16 code unit c, h = c + ((h << 5) - h). Only the
 * shift works on 32 bits (wrapping); the subtraction and the addition do not wrap.
 */
export function senderHash(userId: string): number {
  let hash = 0;
  for (let index = 0; index < userId.length; index += 1) {
    hash = userId.charCodeAt(index) + ((hash << 5) - hash);
  }
  return hash;
}

/** The same colour for the same user everywhere. */
export function senderColour(userId: string): string {
  return SENDER_COLOURS[Math.abs(senderHash(userId)) % SENDER_COLOURS.length] ?? SENDER_COLOURS[0];
}
