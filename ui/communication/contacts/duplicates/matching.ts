import type { DuplicateContact, DuplicatePair } from '../types';

/** "{p}% match" uses the rounded score. */
export const matchPercent = (score: number): number => Math.round(score * 100);

/** The level is read from the unrounded score, so 0.695 is "Medium" while it shows 70%. */
export function matchLevel(score: number): string {
  if (score >= 0.9) return 'Very High';
  if (score >= 0.7) return 'High';
  if (score >= 0.5) return 'Medium';
  return 'Low';
}

export type MatchTone = 'strong' | 'good' | 'neutral';

/** The colour of the percentage, from the rounded figure the user reads. */
export function matchTone(score: number): MatchTone {
  const percent = matchPercent(score);
  if (percent >= 90) return 'strong';
  if (percent >= 70) return 'good';
  return 'neutral';
}

const SIGNAL_NAMES: [string, string][] = [
  ['phone', 'Phone'],
  ['email', 'Email'],
  ['name', 'Name'],
  ['organization', 'Organization'],
];

/** The chips of the signals that are true or a positive count. */
export function signalChips(signals: DuplicatePair['signals']): string[] {
  return SIGNAL_NAMES.flatMap(([key, label]) => {
    const value = signals?.[key];
    return value === true || (typeof value === 'number' && value > 0) ? [label] : [];
  });
}

export function byScore(pairs: DuplicatePair[]): DuplicatePair[] {
  return [...pairs].sort((a, b) => b.score - a.score);
}

export type ValueKind = 'phones' | 'emails' | 'organizations';
export const VALUE_KINDS: ValueKind[] = ['phones', 'emails', 'organizations'];

const valuesOf = (contact: DuplicateContact, kind: ValueKind): string[] =>
  (contact[kind] ?? []).filter((value) => typeof value === 'string' && value !== '');

/** The values present on both contacts, per kind. */
export function sharedValues(
  a: DuplicateContact,
  b: DuplicateContact,
): Record<ValueKind, Set<string>> {
  const result = {} as Record<ValueKind, Set<string>>;
  for (const kind of VALUE_KINDS) {
    const other = new Set(valuesOf(b, kind));
    result[kind] = new Set(valuesOf(a, kind).filter((value) => other.has(value)));
  }
  return result;
}

/** The merged record's values: the first contact's first, each value once. */
export function combinedValues(
  a: DuplicateContact,
  b: DuplicateContact,
): Record<ValueKind, string[]> {
  const result = {} as Record<ValueKind, string[]>;
  for (const kind of VALUE_KINDS) {
    result[kind] = [...new Set([...valuesOf(a, kind), ...valuesOf(b, kind)])];
  }
  return result;
}

export function initialsOf(name: string | null | undefined): string {
  const words = (name ?? '').split(/\s+/).filter((word) => word !== '');
  const letters = words
    .slice(0, 2)
    .map((word) => Array.from(word)[0]?.toUpperCase() ?? '')
    .join('');
  return letters === '' ? '?' : letters;
}

export const plural = (count: number, word: string): string =>
  `${String(count)} ${word}${count === 1 ? '' : 's'}`;
