// Reading amounts and quantities typed into the point-of-sale forms. Each answer is either the
// number or the sentence that tells the user what is wrong with it.

export type Read = { value: number; error?: undefined } | { value?: undefined; error: string };

/** The largest amount a price may hold: a hundred billion currency units. */
export const MAX_AMOUNT = 100_000_000_000;
export const MAX_QUANTITY = 1_000_000;

const NUMBER = /^-?\d+(\.\d+)?$/;

function parse(text: string): number | null {
  const cleaned = text.replace(/,/g, '').trim();
  return NUMBER.test(cleaned) ? Number(cleaned) : null;
}

const decimals = (text: string) => text.replace(/,/g, '').trim().split('.')[1]?.length ?? 0;

/** A price in currency units: a number above 0 (or 0 and up when `zeroAllowed`), two decimals at most. */
export function readAmount(text: string, label: string, zeroAllowed = false): Read {
  const value = parse(text);
  if (text.trim() !== '' && value === null) return { error: `${label} must be a number` };
  if (value === null || (zeroAllowed ? value < 0 : value <= 0)) {
    return {
      error: zeroAllowed ? `${label} must be 0 or more` : `${label} must be greater than 0`,
    };
  }
  if (decimals(text) > 2) return { error: `${label} can have at most two decimals` };
  if (value > MAX_AMOUNT) return { error: `${label} is too large` };
  return { value };
}

/**
 * A quantity: above 0 (or 0 and up when `zeroAllowed`), whole unless `fractional`, three decimals
 * at most, within reason.
 */
export function readQuantity(
  text: string,
  label: string,
  options: { zeroAllowed?: boolean; fractional?: boolean } = {},
): Read {
  const value = parse(text);
  if (text.trim() !== '' && value === null) return { error: `${label} must be a number` };
  if (value === null || (options.zeroAllowed === true ? value < 0 : value <= 0)) {
    return {
      error:
        options.zeroAllowed === true
          ? `${label} must be 0 or greater`
          : `${label} must be greater than 0`,
    };
  }
  if (options.fractional !== true && !Number.isInteger(value)) {
    return { error: `${label} must be a whole number` };
  }
  if (decimals(text) > 3) return { error: `${label} can have at most three decimals` };
  if (value > MAX_QUANTITY) return { error: `${label} is too large` };
  return { value };
}

/** Units sold by weight or measure, which take fractions. */
const MEASURED = [
  'kg',
  'g',
  'mg',
  'litre',
  'ml',
  'gallon',
  'metre',
  'cm',
  'mm',
  'inch',
  'ft',
] as const;
export const MEASURED_UNITS = new Set<string>(MEASURED);

export const UNITS = [
  'pcs',
  ...MEASURED,
  'bundle',
  'pack',
  'box',
  'carton',
  'crate',
  'dozen',
  'pair',
  'set',
  'roll',
  'sheet',
  'bag',
  'sack',
  'bottle',
  'can',
  'jar',
  'tin',
  'sachet',
  'plate',
  'cup',
  'serving',
  'slice',
  'unit',
  'other',
] as const;
