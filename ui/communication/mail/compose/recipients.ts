import type { EmailAddress, EmailMessage, RecipientSuggestion } from '../types';

/** One addressee of an outgoing mail: the address, and the name when one was written. */
export interface Recipient {
  email: string;
  name?: string;
}

/** A recipient field held text that is not a list of addresses; the message names the piece. */
export class RecipientError extends Error {
  readonly piece: string;

  constructor(piece: string, message: string) {
    super(message);
    this.name = 'RecipientError';
    this.piece = piece;
  }
}

// A pragmatic check: something before the "@", a domain with a dot after it, no blanks or
// characters that only make sense around an address.
const ADDRESS = /^[^\s@<>(),;:"[\]]+@[^\s@<>(),;:"[\]]+\.[^\s@<>(),;:"[\]]+$/;

/** True when the text is one plain e-mail address. */
export function isEmailAddress(text: string): boolean {
  return ADDRESS.test(text);
}

/**
 * Splits a field at its commas, except those inside double quotes or angle brackets, so that a
 * quoted name such as "Doe, Jane" <jane@example.com> stays one piece. Pieces are trimmed and
 * empty ones dropped.
 */
export function splitRecipientText(text: string): string[] {
  const pieces: string[] = [];
  let current = '';
  let quoted = false;
  let bracketed = false;
  for (const char of text) {
    if (char === '"' && !bracketed) quoted = !quoted;
    else if (char === '<' && !quoted) bracketed = true;
    else if (char === '>' && !quoted) bracketed = false;
    if (char === ',' && !quoted && !bracketed) {
      pieces.push(current);
      current = '';
    } else current += char;
  }
  pieces.push(current);
  return pieces.map((piece) => piece.trim()).filter((piece) => piece !== '');
}

const unquote = (name: string): string => {
  const trimmed = name.trim();
  if (trimmed.length >= 2 && trimmed.startsWith('"') && trimmed.endsWith('"')) {
    return trimmed.slice(1, -1).replace(/\\(.)/g, '$1').trim();
  }
  return trimmed;
};

/** Reads one piece: "Name <address>", "<address>" or a bare address. */
export function parseRecipient(piece: string): Recipient {
  const text = piece.trim();
  const bracketed = /^(.*)<([^<>]*)>$/s.exec(text);
  if (bracketed !== null) {
    const email = (bracketed[2] ?? '').trim();
    const name = unquote(bracketed[1] ?? '');
    if (!isEmailAddress(email)) {
      throw new RecipientError(
        text,
        email === ''
          ? `“${text}” has no e-mail address`
          : `“${email}” is not a valid e-mail address`,
      );
    }
    return name === '' ? { email } : { email, name };
  }
  if (isEmailAddress(text)) return { email: text };
  throw new RecipientError(
    text,
    text.includes('@')
      ? `“${text}” is not a valid e-mail address`
      : `“${text}” has no e-mail address`,
  );
}

/**
 * Reads a whole field into its recipients, each address once (compared without regard to case;
 * the first spelling and name win). Throws a `RecipientError` naming the first unreadable piece.
 */
export function parseRecipients(text: string): Recipient[] {
  return uniqueRecipients(splitRecipientText(text).map(parseRecipient));
}

/** The list without repeated addresses, compared without regard to case; the first one stays. */
export function uniqueRecipients<T extends { email: string }>(
  list: readonly T[],
  exclude: readonly string[] = [],
): T[] {
  const seen = new Set(exclude.map((address) => address.toLowerCase()));
  const kept: T[] = [];
  for (const item of list) {
    const key = item.email.trim().toLowerCase();
    if (key === '' || seen.has(key)) continue;
    seen.add(key);
    kept.push(item);
  }
  return kept;
}

/**
 * How an address is written into a field: `Name <address>`, quoting a name that holds a comma,
 * a quote or an angle bracket; the bare address without a name.
 */
export function formatRecipient(recipient: { email: string; name?: string | null }): string {
  const name = (recipient.name ?? '').trim();
  if (name === '' || name.toLowerCase() === recipient.email.toLowerCase()) return recipient.email;
  const safe = /[",<>;]/.test(name) ? `"${name.replace(/(["\\])/g, '\\$1')}"` : name;
  return `${safe} <${recipient.email}>`;
}

/** The field's text with its last segment replaced by the suggestion, ready for the next one. */
export function takeSuggestion(fieldText: string, suggestion: RecipientSuggestion): string {
  const pieces = splitRecipientText(fieldText);
  const endsWithComma = /,\s*$/.test(fieldText);
  if (!endsWithComma) pieces.pop();
  pieces.push(formatRecipient({ email: suggestion.email_address, name: suggestion.display_name }));
  return `${pieces.join(', ')}, `;
}

/** The segment being typed: the text after the last separating comma, trimmed. */
export function lastSegment(fieldText: string): string {
  if (/,\s*$/.test(fieldText)) return '';
  const pieces = splitRecipientText(fieldText);
  return pieces[pieces.length - 1] ?? '';
}

export type ComposeMode = 'reply' | 'replyAll' | 'forward';

const PREFIX_RUN = /^(?:\s*(?:re|fwd|fw)\s*(?:\[\d+\])?\s*:)+\s*/i;

/** The subject of an answer: any leading run of Re:/Fwd:/Fw: removed, then "Re: " or "Fwd: ". */
export function answerSubject(subject: string | null | undefined, mode: ComposeMode): string {
  const base = (subject ?? '').replace(PREFIX_RUN, '').trim();
  return `${mode === 'forward' ? 'Fwd:' : 'Re:'} ${base}`.trimEnd();
}

/**
 * The first addressees of an answer. Reply: the sender. Reply all: the sender and every To
 * address, then the Cc addresses, each address once across both, leaving out the answering
 * account's own address (unless nobody else would remain). Forward: nobody.
 */
export function answerRecipients(
  message: Pick<EmailMessage, 'from_address' | 'from_name' | 'to_addresses' | 'cc_addresses'>,
  mode: ComposeMode,
  ownAddress?: string | null,
): { to: EmailAddress[]; cc: EmailAddress[] } {
  const sender: EmailAddress = { email: message.from_address, name: message.from_name ?? null };
  if (mode === 'forward') return { to: [], cc: [] };
  if (mode === 'reply') return { to: uniqueRecipients([sender]), cc: [] };
  const own =
    ownAddress !== undefined && ownAddress !== null && ownAddress !== '' ? [ownAddress] : [];
  const everyone = [sender, ...message.to_addresses];
  let to = uniqueRecipients(everyone, own);
  if (to.length === 0) to = uniqueRecipients(everyone);
  const cc = uniqueRecipients(message.cc_addresses ?? [], [
    ...own,
    ...to.map((item) => item.email),
  ]);
  return { to, cc };
}

/** Addresses for a plain-text field, joined with ", " (bare addresses, as the answer is sent). */
export function addressText(list: readonly EmailAddress[]): string {
  return list.map((item) => item.email).join(', ');
}

/** The plain text of an HTML body, for quoting a mail that has no text part. */
export function htmlToText(html: string): string {
  const document = new DOMParser().parseFromString(html, 'text/html');
  for (const element of Array.from(document.querySelectorAll('script, style, head'))) {
    element.remove();
  }
  for (const element of Array.from(document.querySelectorAll('br'))) element.replaceWith('\n');
  for (const element of Array.from(document.querySelectorAll('p, div, li, tr, h1, h2, h3, h4'))) {
    element.append('\n');
  }
  return document.body.textContent.replace(/\n{3,}/g, '\n\n').trim();
}

/** A time as the reader's local date and time; unreadable text is shown as it came. */
export function localDateTime(iso: string): string {
  const time = new Date(iso);
  return Number.isNaN(time.getTime()) ? iso : time.toLocaleString();
}

/**
 * The body an answer starts with: two empty lines for the writer, then the original's header
 * lines and its plain text.
 */
export function quotedBody(
  message: Pick<
    EmailMessage,
    | 'from_name'
    | 'from_address'
    | 'received_at'
    | 'subject'
    | 'to_addresses'
    | 'body_text'
    | 'body_html'
  >,
  mode: ComposeMode,
  formatDate: (iso: string) => string = localDateTime,
): string {
  const heading =
    mode === 'forward'
      ? '---------- Forwarded message ----------'
      : '---------- Original message ----------';
  const from =
    message.from_name !== undefined && message.from_name !== null && message.from_name !== ''
      ? message.from_name
      : message.from_address;
  const text =
    message.body_text !== undefined && message.body_text !== null && message.body_text !== ''
      ? message.body_text
      : htmlToText(message.body_html ?? '');
  return [
    '',
    '',
    heading,
    `From: ${from}`,
    `Date: ${formatDate(message.received_at)}`,
    `Subject: ${message.subject ?? ''}`,
    `To: ${addressText(message.to_addresses)}`,
    '',
    text,
  ].join('\n');
}
