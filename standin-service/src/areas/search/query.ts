// Turning what the user typed into an FTS5 query, and questions into keywords.

export const MAX_TOKENS = 32;
const MAX_TOKEN_LENGTH = 64;
const WORD = /[\p{L}\p{N}]+/gu;

/** The words of a text as the index splits them (letters and digits), at most MAX_TOKENS. */
export function tokensOf(text: string): string[] {
  const tokens: string[] = [];
  for (const match of text.matchAll(WORD)) {
    tokens.push(match[0].slice(0, MAX_TOKEN_LENGTH));
    if (tokens.length === MAX_TOKENS) break;
  }
  return tokens;
}

/**
 * An FTS5 query matching documents holding every token; the last one may be the start of a word.
 * Each token is a quoted string (inner quotes doubled), so no text is read as an operator, a
 * column filter or syntax. Null when there is nothing to search.
 */
export function matchQuery(tokens: readonly string[]): string | null {
  if (tokens.length === 0) return null;
  return tokens
    .map((token, index) => {
      const quoted = `"${token.replaceAll('"', '""')}"`;
      return index === tokens.length - 1 ? `${quoted}*` : quoted;
    })
    .join(' ');
}

const QUESTION_STARTS = new Set([
  'who',
  'what',
  'when',
  'where',
  'which',
  'how',
  'show',
  'find',
  'list',
  'any',
]);

const STOP_WORDS = new Set(
  (
    'a about above after again all am an and any are as at be been before being below between both ' +
    'but by can could did do does doing down during each few find for from get give had has have ' +
    'having he her here hers him his how i if in into is it its just last latest list look me more ' +
    'most my no nor not now of off on once only or other our out over own please recent same search ' +
    'send sent she should show so some such than that the their them then there these they this ' +
    'those through to too under until up very was we were what when where which while who whom ' +
    'why will with would you your'
  ).split(' '),
);

/** Words that name a collection: they steer the description, not the search. */
const COLLECTION_WORDS: Record<string, string> = {
  email: 'emails',
  emails: 'emails',
  mail: 'emails',
  mails: 'emails',
  message: 'emails',
  messages: 'emails',
  contact: 'contacts',
  contacts: 'contacts',
  people: 'contacts',
  person: 'contacts',
};

export interface Rewrite {
  intent: string;
  keywords: string;
}

/**
 * A question or request in plain language ("show me emails about the March invoice?") becomes
 * its keywords ("March invoice") and a short description of what is looked for. Plain keywords
 * are left alone (null).
 */
export function rewriteQuestion(text: string): Rewrite | null {
  const trimmed = text.trim();
  const words = tokensOf(trimmed);
  const first = words[0]?.toLowerCase();
  const looksLikeQuestion =
    trimmed.endsWith('?') || (first !== undefined && QUESTION_STARTS.has(first));
  if (!looksLikeQuestion || words.length < 2) return null;
  let subject = 'records';
  const keywords = words.filter((word) => {
    const lower = word.toLowerCase();
    const collection = COLLECTION_WORDS[lower];
    if (collection) {
      subject = collection;
      return false;
    }
    return !STOP_WORDS.has(lower);
  });
  if (keywords.length === 0) return null;
  const joined = keywords.join(' ');
  return { intent: `Find ${subject} about ${joined}`, keywords: joined };
}
