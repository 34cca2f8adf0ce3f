import { describe, expect, it } from 'vitest';
import { SENDER_COLOURS, senderColour } from './senderColour';

/** The hash as written down: only the left shift works on (and wraps to) a signed 32-bit value. */
function expectedColour(id: string): string {
  const shl5 = (value: number) => Number(BigInt.asIntN(32, BigInt.asIntN(32, BigInt(value)) << 5n));
  let hash = 0;
  for (let index = 0; index < id.length; index += 1) {
    hash = id.charCodeAt(index) + (shl5(hash) - hash);
  }
  return SENDER_COLOURS[Math.abs(hash) % 10] as string;
}

describe('senderColour', () => {
  it.each([
    ['a', '#6366f1'],
    ['ab', '#14b8a6'],
  ])('gives %s the colour worked out by hand', (id, colour) => {
    expect(senderColour(id)).toBe(colour);
  });

  it.each([
    'user-1',
    // Long enough for the shift to wrap and for the sum to leave the 32-bit range.
    '3f2b9c1e-8d4a-4f6e-9b1a-2c7d5e8f0a13',
    'alice@example.com',
    '😀x',
    '',
  ])('gives %j the colour of the hash formula', (id) => {
    expect(senderColour(id)).toBe(expectedColour(id));
  });

  it('keeps the sum unwrapped: a fully 32-bit hash would pick another colour for a long id', () => {
    const id = '3f2b9c1e-8d4a-4f6e-9b1a-2c7d5e8f0a13';
    let wrapped = 0;
    for (let index = 0; index < id.length; index += 1) {
      wrapped = (id.charCodeAt(index) + ((wrapped << 5) - wrapped)) | 0;
    }
    expect(senderColour(id)).not.toBe(SENDER_COLOURS[Math.abs(wrapped) % 10]);
  });
});
