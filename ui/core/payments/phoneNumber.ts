/** Digits of a Tanzanian mobile number after the country code. */
export const LOCAL_DIGITS = 9;
export const COUNTRY_CODE = '255';

/**
 * The nine digits after the country code, or null. A number may be given in full ("+255…" or
 * "255…") or in the national form with one leading "0"; anything else must be nine digits.
 */
export function localPhoneDigits(typed: string): string | null {
  let digits = typed.replace(/\D/g, '');
  if (digits.startsWith(COUNTRY_CODE)) digits = digits.slice(COUNTRY_CODE.length);
  else if (digits.startsWith('0')) digits = digits.slice(1);
  return digits.length === LOCAL_DIGITS ? digits : null;
}

/**
 * What the phone field keeps of typed or pasted text: digits only, no more than the longest
 * accepted form, shown as the nine local digits once they are complete.
 */
export function phoneFieldText(typed: string): string {
  const digits = typed.replace(/\D/g, '');
  const longest = digits.startsWith(COUNTRY_CODE)
    ? COUNTRY_CODE.length + LOCAL_DIGITS
    : digits.startsWith('0')
      ? 1 + LOCAL_DIGITS
      : LOCAL_DIGITS;
  const kept = digits.slice(0, longest);
  return localPhoneDigits(kept) ?? kept;
}
