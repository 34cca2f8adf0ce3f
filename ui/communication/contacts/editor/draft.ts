import type { BasicFields, ContactsApi } from '../contactsApi';
import { SUB_LISTS, type ContactDetails, type SubList } from '../types';
import { editableFields, LIST_SPECS } from './subRecords';

/** One sub-record in the editor. */
export interface DraftRow {
  /** Stable key for the screen; never changes. */
  key: string;
  /** The service's id, or "_temp_{n}" while the row exists only here. */
  id: string;
  fields: Record<string, string>;
  /** The fields as the service holds them; null for a row not yet created. */
  saved: Record<string, string> | null;
  deleted: boolean;
  isPrimary: boolean;
}

export interface Draft {
  contactId: string;
  basics: BasicFields;
  savedBasics: BasicFields;
  lists: Record<SubList, DraftRow[]>;
}

const TEMP_PREFIX = '_temp_';
let tempCounter = 0;

export function nextTempId(): string {
  tempCounter += 1;
  return `${TEMP_PREFIX}${String(tempCounter)}`;
}

export const isTempId = (id: string): boolean => id.startsWith(TEMP_PREFIX);

const text = (value: unknown): string =>
  typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '';

/** A date the service may send with a time ("2026-01-31T00:00:00Z") as a date field's value. */
const dateOnly = (value: unknown): string => text(value).slice(0, 10);

function rowFrom(list: SubList, record: Record<string, unknown>): DraftRow {
  const fields: Record<string, string> = {};
  for (const name of editableFields(list)) {
    fields[name] = name === 'date_value' ? dateOnly(record[name]) : text(record[name]);
  }
  const id = text(record.id);
  return {
    key: id,
    id,
    fields,
    saved: { ...fields },
    deleted: false,
    isPrimary: record.is_primary === true,
  };
}

/** The editor's copy of loaded details. */
export function draftFrom(details: ContactDetails): Draft {
  const basics: BasicFields = {
    display_name: details.display_name ?? '',
    birthday: dateOnly(details.birthday),
    notes: details.notes ?? '',
  };
  const lists = {} as Record<SubList, DraftRow[]>;
  for (const list of SUB_LISTS) {
    const records = (details[list] ?? []) as unknown[];
    lists[list] = records
      .filter(
        (record): record is Record<string, unknown> =>
          typeof record === 'object' && record !== null,
      )
      .map((record) => rowFrom(list, record));
  }
  return { contactId: details.id, basics, savedBasics: { ...basics }, lists };
}

/** A new, empty row with the list's default label or platform. */
export function newRow(list: SubList): DraftRow {
  const fields: Record<string, string> = {};
  for (const name of editableFields(list)) fields[name] = '';
  const spec = LIST_SPECS[list];
  if (spec.choiceField !== null) fields[spec.choiceField] = spec.choices[0] ?? '';
  const id = nextTempId();
  return { key: id, id, fields, saved: null, deleted: false, isPrimary: false };
}

const basicsChanged = (draft: Draft): boolean =>
  (Object.keys(draft.basics) as (keyof BasicFields)[]).some(
    (name) => draft.basics[name] !== draft.savedBasics[name],
  );

const rowChanged = (row: DraftRow): boolean =>
  row.saved !== null &&
  Object.keys(row.fields).some((name) => row.fields[name] !== row.saved?.[name]);

/** The body of a POST: filled fields only, the default label when none was chosen. */
function createBody(list: SubList, row: DraftRow): Record<string, string> {
  const spec = LIST_SPECS[list];
  const body: Record<string, string> = {};
  for (const [name, value] of Object.entries(row.fields)) {
    if (value.trim() !== '') body[name] = value;
  }
  if (spec.choiceField !== null && body[spec.choiceField] === undefined) {
    body[spec.choiceField] = spec.choices[0] ?? '';
  }
  return body;
}

/** The body of a PUT: every field of the row as it stands (an emptied field is sent empty). */
function updateBody(row: DraftRow): Record<string, string> {
  return { ...row.fields };
}

/** Whether saving would send anything at all. */
export function hasChanges(draft: Draft): boolean {
  if (basicsChanged(draft)) return true;
  return SUB_LISTS.some((list) =>
    draft.lists[list].some((row) =>
      row.deleted
        ? row.saved !== null && !isTempId(row.id)
        : row.saved === null
          ? LIST_SPECS[list].worthSending(row.fields)
          : rowChanged(row) && !isTempId(row.id),
    ),
  );
}

const answeredId = (answer: unknown): string | null => {
  if (typeof answer !== 'object' || answer === null) return null;
  const id = (answer as { id?: unknown }).id;
  return typeof id === 'string' && id !== '' ? id : null;
};

type SaveCalls = Pick<
  ContactsApi,
  'updateContact' | 'addSubRecord' | 'updateSubRecord' | 'deleteSubRecord'
>;

function replaceRow(draft: Draft, list: SubList, key: string, row: DraftRow | null): Draft {
  const rows = draft.lists[list].flatMap((held) => (held.key !== key ? [held] : row ? [row] : []));
  return { ...draft, lists: { ...draft.lists, [list]: rows } };
}

/**
 * Saves the editor strictly one call after another: the basic fields when they changed, then each
 * list in order, row by row. Each success is recorded in the draft at once (`onStep` receives the
 * new draft), so after a failure the same draft saved again sends only what is still unsaved.
 * Rejects with the first failure; the calls before it stay made.
 */
export async function saveDraft(
  api: SaveCalls,
  start: Draft,
  onStep: (draft: Draft) => void,
): Promise<Draft> {
  let draft = start;
  const step = (next: Draft) => {
    draft = next;
    onStep(next);
  };
  const { contactId } = draft;

  if (basicsChanged(draft)) {
    const sent = { ...draft.basics };
    await api.updateContact(contactId, sent);
    step({ ...draft, savedBasics: sent });
  }

  for (const list of SUB_LISTS) {
    for (const row of [...draft.lists[list]]) {
      if (row.deleted) {
        if (row.saved !== null && !isTempId(row.id)) {
          await api.deleteSubRecord(contactId, list, row.id);
        }
        step(replaceRow(draft, list, row.key, null));
      } else if (row.saved === null) {
        if (!LIST_SPECS[list].worthSending(row.fields)) continue;
        const body = createBody(list, row);
        const answer = await api.addSubRecord(contactId, list, body);
        const fields = { ...row.fields, ...body };
        const id = answeredId(answer) ?? row.id;
        step(replaceRow(draft, list, row.key, { ...row, id, fields, saved: { ...fields } }));
      } else if (rowChanged(row) && !isTempId(row.id)) {
        await api.updateSubRecord(contactId, list, row.id, updateBody(row));
        step(replaceRow(draft, list, row.key, { ...row, saved: { ...row.fields } }));
      }
    }
  }
  return draft;
}
