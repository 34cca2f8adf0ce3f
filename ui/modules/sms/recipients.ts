// Bulk recipients and templates: the typed list read as phone numbers, the numbers of contact
// groups merged in and out, the {{variables}} of a template and each recipient's values.

/** The shortest and longest phone number, in digits, the service takes. */
export const MIN_DIGITS = 9;
export const MAX_DIGITS = 15;

/** The typed text split at line breaks and commas, each piece reduced to its digits, empty ones dropped. */
export function parseRecipients(text: string): string[] {
  return text
    .split(/[\n,]/)
    .map((piece) => piece.replace(/\D/g, ''))
    .filter((digits) => digits !== '');
}

/** The list with later repeats of a number left out, and how many were left out. */
export function withoutDuplicates(numbers: readonly string[]): {
  unique: string[];
  removed: number;
} {
  const unique = [...new Set(numbers)];
  return { unique, removed: numbers.length - unique.length };
}

/** Numbers too short or too long to be a phone number. */
export function invalidNumbers(numbers: readonly string[]): string[] {
  return numbers.filter((digits) => digits.length < MIN_DIGITS || digits.length > MAX_DIGITS);
}

/** A contact's phone as a recipient: its digits, or null when it has none. */
export function phoneDigits(phone: string | null | undefined): string | null {
  const digits = (phone ?? '').replace(/\D/g, '');
  return digits === '' ? null : digits;
}

/** The list with a group's numbers added after it, none twice. */
export function addNumbers(current: readonly string[], added: readonly string[]): string[] {
  const seen = new Set(current);
  const result = [...current];
  for (const number of added) {
    if (seen.has(number)) continue;
    seen.add(number);
    result.push(number);
  }
  return result;
}

/** The list without any of a group's numbers, typed ones included. */
export function removeNumbers(current: readonly string[], removed: readonly string[]): string[] {
  const gone = new Set(removed);
  return current.filter((number) => !gone.has(number));
}

const VARIABLE = /\{\{(\w+)\}\}/g;

/** The distinct {{word}} names of a template, in order of first use. */
export function templateVariables(template: string): string[] {
  return [...new Set([...template.matchAll(VARIABLE)].map((match) => match[1] ?? ''))];
}

export type RecipientValues = Readonly<Record<string, Readonly<Record<string, string>>>>;

/** The template with each {{word}} replaced by its value; words without a value stay as written. */
export function previewText(
  template: string,
  values: Readonly<Record<string, string>> = {},
): string {
  return template.replace(VARIABLE, (whole, name: string) => {
    const value = values[name];
    return value === undefined || value === '' ? whole : value;
  });
}

/** The template as one recipient receives it: words without a value become empty. */
export function filledText(
  template: string,
  values: Readonly<Record<string, string>> = {},
): string {
  return template.replace(VARIABLE, (_whole, name: string) => values[name] ?? '');
}

/** Every recipient's values for the template's variables (an empty object when none). */
export function variablesPayload(
  recipients: readonly string[],
  variables: readonly string[],
  values: RecipientValues,
): Record<string, Record<string, string>> {
  const payload: Record<string, Record<string, string>> = {};
  for (const recipient of recipients) {
    const own = values[recipient] ?? {};
    const kept: Record<string, string> = {};
    for (const name of variables) {
      const value = own[name];
      if (value !== undefined && value !== '') kept[name] = value;
    }
    payload[recipient] = kept;
  }
  return payload;
}

/** Recipients missing a value for at least one variable. */
export function recipientsMissingValues(
  recipients: readonly string[],
  variables: readonly string[],
  values: RecipientValues,
): string[] {
  if (variables.length === 0) return [];
  return recipients.filter((recipient) =>
    variables.some((name) => (values[recipient]?.[name] ?? '') === ''),
  );
}

/** "{n} recipient" or "{n} recipients". */
export const recipientCount = (count: number): string =>
  `${count.toLocaleString()} recipient${count === 1 ? '' : 's'}`;
