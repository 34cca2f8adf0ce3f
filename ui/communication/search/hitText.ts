/** Reading the fields of search documents, whatever the index sent. */

export const text = (value: unknown): string => (typeof value === 'string' ? value.trim() : '');

/** A list field's texts (a lone text counts as a list of one). */
export function texts(value: unknown): string[] {
  if (typeof value === 'string') return value.trim() === '' ? [] : [value.trim()];
  if (!Array.isArray(value)) return [];
  return value.filter((item): item is string => typeof item === 'string' && item.trim() !== '');
}

/** "Amina Said <amina@example.com>", the address alone, or the name alone. */
export function senderLine(document: Record<string, unknown>): string {
  const name = text(document.from_name);
  const address = text(document.from_address);
  if (name !== '' && address !== '') return `${name} <${address}>`;
  return name || address;
}

/** The first two entries, then " +{n}" for the rest. */
export function firstTwo(list: string[]): string {
  const rest = list.length - 2;
  return list.slice(0, 2).join(', ') + (rest > 0 ? ` +${String(rest)}` : '');
}

/** The first entry, then " +{n}" for the rest. */
export function firstOne(list: string[]): string {
  const rest = list.length - 1;
  return (list[0] ?? '') + (rest > 0 ? ` +${String(rest)}` : '');
}

/** "{job title} at {organisation}", or whichever of the two exists. */
export function roleLine(document: Record<string, unknown>): string {
  const job = texts(document.job_titles)[0] ?? '';
  const organisation = texts(document.organizations)[0] ?? '';
  if (job !== '' && organisation !== '') return `${job} at ${organisation}`;
  return job || organisation;
}

/** The title of a hit of any other collection. */
export function otherTitle(document: Record<string, unknown>): string {
  return (
    text(document.title) ||
    text(document.name) ||
    (typeof document.fault_number === 'number'
      ? String(document.fault_number)
      : text(document.fault_number)) ||
    'Untitled'
  );
}
