import { PNG } from 'pngjs';

// Checks on a signature image: a PNG that carries some ink. A canvas nobody drew on is fully
// transparent (or one flat colour), which is refused as a blank signature.

export const MAX_SIGNATURE_BYTES = 1024 * 1024;

/** Why the Base64 PNG is not a usable signature, or null when it is one. */
export function signatureProblem(base64: string): string | null {
  const bytes = Buffer.from(base64, 'base64');
  if (bytes.length === 0) return 'The signature image is empty.';
  if (bytes.length > MAX_SIGNATURE_BYTES) return 'The signature image is larger than 1 MB.';
  let image: PNG;
  try {
    image = PNG.sync.read(bytes);
  } catch {
    return 'The signature image is not a PNG picture.';
  }
  const { data } = image;
  const first = [data[0], data[1], data[2], data[3]];
  for (let index = 0; index < data.length; index += 4) {
    const alpha = data[index + 3] ?? 0;
    if (alpha === 0) continue;
    const differs = [0, 1, 2, 3].some((offset) => data[index + offset] !== first[offset]);
    if (differs || first[3] === 0) {
      const light = [0, 1, 2].every((offset) => (data[index + offset] ?? 0) > 240);
      if (!light) return null;
    }
  }
  return 'The signature is blank: draw or type your signature first.';
}
