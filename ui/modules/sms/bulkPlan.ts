import {
  filledText,
  invalidNumbers,
  parseRecipients,
  recipientsMissingValues,
  templateVariables,
  withoutDuplicates,
  type RecipientValues,
} from './recipients';
import { MAX_SEGMENTS, countSegments } from './segments';

// What a bulk send would do, worked out before it is sent: who gets it, what it costs, and what
// stops it. Nothing is sent unless the whole send can go.

/** Most recipients one bulk send takes. */
export const MAX_RECIPIENTS = 10_000;

export interface BulkPlan {
  /** The numbers, each once, in the order first written. */
  recipients: string[];
  /** How many repeated numbers were left out. */
  duplicates: number;
  invalid: string[];
  variables: string[];
  /** Recipients missing a value for some variable; they get empty text there. */
  missing: string[];
  /** Units the send takes: the parts of every recipient's message. */
  cost: number;
  longestParts: number;
  /** Why the send cannot go, or null. */
  problem: string | null;
}

const sample = (numbers: readonly string[]): string =>
  numbers.slice(0, 5).join(', ') + (numbers.length > 5 ? ', …' : '');

export function planBulk(
  text: string,
  template: string,
  values: RecipientValues,
  available: number | null,
): BulkPlan {
  const { unique: recipients, removed: duplicates } = withoutDuplicates(parseRecipients(text));
  const invalid = invalidNumbers(recipients);
  const variables = templateVariables(template);
  const missing = recipientsMissingValues(recipients, variables, values);
  let cost = 0;
  let longestParts = 0;
  if (variables.length === 0) {
    longestParts = countSegments(template.trim()).segments;
    cost = longestParts * (recipients.length - invalid.length);
  } else {
    const bad = new Set(invalid);
    for (const recipient of recipients) {
      if (bad.has(recipient)) continue;
      const parts = countSegments(filledText(template.trim(), values[recipient])).segments;
      cost += parts;
      longestParts = Math.max(longestParts, parts);
    }
  }
  let problem: string | null = null;
  if (recipients.length > MAX_RECIPIENTS) {
    problem = `A bulk send takes at most ${MAX_RECIPIENTS.toLocaleString()} recipients; this list has ${recipients.length.toLocaleString()}. Split it into several sends.`;
  } else if (invalid.length > 0) {
    problem = `${invalid.length.toLocaleString()} ${invalid.length === 1 ? 'entry is' : 'entries are'} not a phone number (9 to 15 digits): ${sample(invalid)}. Correct or remove ${invalid.length === 1 ? 'it' : 'them'}.`;
  } else if (longestParts > MAX_SEGMENTS) {
    problem = `A message would take ${String(longestParts)} parts; at most ${String(MAX_SEGMENTS)} are allowed. Shorten the template or the values.`;
  } else if (available !== null && cost > available) {
    problem = `This send needs ${cost.toLocaleString()} units but only ${available.toLocaleString()} are available. Top up first; nothing was sent.`;
  }
  return { recipients, duplicates, invalid, variables, missing, cost, longestParts, problem };
}
