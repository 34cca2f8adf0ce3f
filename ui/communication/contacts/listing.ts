import type { ContactUser, SelectedContact, UnifiedContact } from './types';

/** An entry's key: its contact record, else its Velmora user. */
export function entryKey(entry: UnifiedContact): string {
  return entry.contact_id || entry.user?.id || '';
}

export function entryName(entry: UnifiedContact): string {
  return entry.display_name || entry.user?.display_name || entry.user?.username || '';
}

const collator = new Intl.Collator(undefined, { sensitivity: 'base' });

/** The entries the list shows: not blocked, by display name in locale order. */
export function listedEntries(unified: UnifiedContact[]): UnifiedContact[] {
  return unified
    .filter((entry) => entry.is_blocked !== true)
    .sort((a, b) => collator.compare(entryName(a), entryName(b)));
}

/** The heading an entry sits under: the upper-cased first character, "#" for no name. */
export function letterOf(entry: UnifiedContact): string {
  const first = Array.from(entryName(entry).trim())[0];
  return first === undefined ? '#' : first.toLocaleUpperCase();
}

export interface LetterSection {
  letter: string;
  entries: UnifiedContact[];
}

/**
 * Sorted entries under their letters, each letter once (in the order it first appears), so
 * accented names sorted among plain ones never split a heading in two.
 */
export function letterSections(entries: UnifiedContact[]): LetterSection[] {
  const sections = new Map<string, UnifiedContact[]>();
  for (const entry of entries) {
    const letter = letterOf(entry);
    const held = sections.get(letter);
    if (held) held.push(entry);
    else sections.set(letter, [entry]);
  }
  return [...sections].map(([letter, list]) => ({ letter, entries: list }));
}

/** Whether the name, username, e-mail or phone holds the text (any case). */
export function matchesText(entry: UnifiedContact, text: string): boolean {
  const wanted = text.trim().toLocaleLowerCase();
  if (wanted === '') return true;
  return [entryName(entry), entry.user?.username, entry.email, entry.phone].some(
    (value) => typeof value === 'string' && value.toLocaleLowerCase().includes(wanted),
  );
}

/** The entries that belong to the chosen group (by contact id, else user id). */
export function inGroup(entries: UnifiedContact[], members: ReadonlySet<string> | null) {
  if (members === null) return entries;
  return entries.filter(
    (entry) =>
      (entry.contact_id != null && members.has(entry.contact_id)) ||
      (entry.user?.id !== undefined && members.has(entry.user.id)),
  );
}

/** The second line of a row. */
export function subtitleOf(entry: UnifiedContact): string {
  if (entry.user?.username) return `@${entry.user.username}`;
  return entry.email || entry.phone || entry.organization || entry.source || '';
}

/**
 * What the details pane shows for an entry. Entries without a Velmora account get a stand-in
 * user with no id, reached by e-mail or phone.
 */
export function selectionOf(entry: UnifiedContact, fromSearch = false): SelectedContact {
  const contactId = entry.contact_id || null;
  if (entry.user) return { user: entry.user, contactId };
  const organization = entry.organization ?? '';
  const job = entry.job_title ?? '';
  const statusText =
    !fromSearch && organization !== '' && job !== '' ? `${organization} · ${job}` : organization;
  const user: ContactUser = {
    id: '',
    display_name: entryName(entry),
    username: entry.email || entry.phone || '',
    avatar_url: entry.avatar_url ?? null,
    status_text: statusText,
  };
  return { user, contactId };
}
