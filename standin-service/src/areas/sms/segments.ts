// How many SMS parts a text takes. Texts made only of the GSM 7-bit alphabet fit 160 characters
// in one part and 153 in each part of a longer message; the alphabet's extension characters take
// two places. Any other character sends the whole text as UCS-2: 70 in one part, 67 per part.

const GSM_BASIC =
  '@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !"#¤%&\'()*+,-./0123456789:;<=>?' +
  '¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà';
const GSM_EXTENSION = '\f^{}\\[~]|€';

const BASIC = new Set(GSM_BASIC);
const EXTENSION = new Set(GSM_EXTENSION);

export type SmsEncoding = 'GSM-7' | 'UCS-2';

export interface SegmentCount {
  encoding: SmsEncoding;
  /** Places used: GSM-7 septets, or UTF-16 code units for UCS-2. */
  units: number;
  segments: number;
}

const LIMITS: Record<SmsEncoding, { single: number; part: number }> = {
  'GSM-7': { single: 160, part: 153 },
  'UCS-2': { single: 70, part: 67 },
};

export function encodingOf(text: string): SmsEncoding {
  for (const char of text) if (!BASIC.has(char) && !EXTENSION.has(char)) return 'UCS-2';
  return 'GSM-7';
}

/** Parts never split a character (an extension pair or a surrogate pair stays whole). */
export function countSegments(text: string): SegmentCount {
  const encoding = encodingOf(text);
  // Code points, so an emoji's surrogate pair counts as one character of two places.
  const weights: number[] = [];
  for (const char of text) {
    weights.push(encoding === 'GSM-7' ? (EXTENSION.has(char) ? 2 : 1) : char.length);
  }
  const units = weights.reduce((sum, weight) => sum + weight, 0);
  const limits = LIMITS[encoding];
  if (units === 0) return { encoding, units, segments: 0 };
  if (units <= limits.single) return { encoding, units, segments: 1 };
  let segments = 1;
  let used = 0;
  for (const weight of weights) {
    if (used + weight > limits.part) {
      segments += 1;
      used = 0;
    }
    used += weight;
  }
  return { encoding, units, segments };
}
