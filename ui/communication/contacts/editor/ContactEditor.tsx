import { LoaderCircle } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import { inputClass } from '../../../core/auth/formParts';
import { Avatar } from '../../shared/Avatar';
import { contactsApi, type BasicFields } from '../contactsApi';
import type { SubList } from '../types';
import { WideDialog } from '../WideDialog';
import { draftFrom, newRow, saveDraft, type Draft } from './draft';
import { SubRecordSection } from './SubRecordSection';

/** The order the sections are shown in (saving follows the lists' own order). */
const SHOWN_LISTS: SubList[] = [
  'phones',
  'emails',
  'organizations',
  'addresses',
  'dates',
  'urls',
  'social',
];

const failureText = (error: unknown, fallback: string): string =>
  error instanceof Error && error.message !== '' ? error.message : fallback;

interface Props {
  contactId: string;
  onClose: () => void;
  onSaved: () => void;
}

/** Edits a contact's basic fields and all seven lists of its sub-records. */
export function ContactEditor({ contactId, onClose, onSaved }: Props) {
  const [draft, setDraft] = useState<Draft | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [avatar, setAvatar] = useState<string | null>(null);
  const current = useRef<Draft | null>(null);
  const nameId = useId();
  const birthdayId = useId();
  const notesId = useId();

  const update = (next: Draft) => {
    current.current = next;
    setDraft(next);
  };

  useEffect(() => {
    let live = true;
    contactsApi()
      .getContactDetails(contactId)
      .then(
        (details) => {
          if (!live) return;
          setAvatar(details.avatar_url ?? null);
          update(draftFrom(details));
        },
        (error: unknown) => {
          if (live) setLoadError(failureText(error, 'Failed to load contact'));
        },
      );
    return () => {
      live = false;
    };
  }, [contactId]);

  const edit = (change: (held: Draft) => Draft) => {
    if (current.current !== null) update(change(current.current));
  };
  const setBasic = (field: keyof BasicFields, value: string) => {
    edit((held) => ({ ...held, basics: { ...held.basics, [field]: value } }));
  };

  const save = async () => {
    const start = current.current;
    if (start === null || saving) return;
    setSaving(true);
    setSaveError(null);
    try {
      await saveDraft(contactsApi(), start, update);
      onSaved();
    } catch (error) {
      console.error('Failed to save contact:', error);
      setSaveError(failureText(error, 'Failed to save contact'));
      setSaving(false);
    }
  };

  const name = draft?.basics.display_name.trim() ?? '';
  const footer = (
    <>
      {saveError !== null ? (
        <p role="alert" className="text-sm text-destructive">
          {saveError}
        </p>
      ) : null}
      <div className="flex justify-end gap-2">
        <button
          type="button"
          disabled={saving}
          onClick={onClose}
          className="rounded-md border px-3 py-2 text-sm disabled:opacity-50"
        >
          Cancel
        </button>
        <button
          type="button"
          disabled={draft === null || saving}
          onClick={() => void save()}
          className="inline-flex items-center gap-2 rounded-md bg-primary px-4 py-2 text-sm font-medium text-primary-foreground hover:bg-primary/90 disabled:opacity-50"
        >
          {saving ? <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden /> : null}
          {saving ? 'Saving…' : 'Save'}
        </button>
      </div>
    </>
  );

  return (
    <WideDialog
      title={name || 'Edit Contact'}
      subtitle="Edit contact details"
      locked={saving}
      onClose={onClose}
      leading={draft === null ? undefined : <Avatar value={avatar} name={name} size="md" />}
      footer={footer}
    >
      {loadError !== null ? (
        <p role="alert" className="py-10 text-center text-sm text-destructive">
          {loadError}
        </p>
      ) : draft === null ? (
        <div
          role="status"
          className="flex items-center justify-center gap-2 py-12 text-sm text-muted-foreground"
        >
          <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden />
          Loading contact…
        </div>
      ) : (
        <div className="flex flex-col gap-6">
          <section aria-label="Basic Info" className="flex flex-col gap-3">
            <h3 className="text-sm font-semibold">Basic Info</h3>
            <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
              <div className="flex flex-col gap-1.5">
                <label htmlFor={nameId} className="text-xs font-medium text-muted-foreground">
                  Display Name
                </label>
                <input
                  id={nameId}
                  value={draft.basics.display_name}
                  placeholder="Full name"
                  disabled={saving}
                  onChange={(event) => {
                    setBasic('display_name', event.target.value);
                  }}
                  className={inputClass}
                />
              </div>
              <div className="flex flex-col gap-1.5">
                <label htmlFor={birthdayId} className="text-xs font-medium text-muted-foreground">
                  Birthday
                </label>
                <input
                  id={birthdayId}
                  type="date"
                  value={draft.basics.birthday}
                  disabled={saving}
                  onChange={(event) => {
                    setBasic('birthday', event.target.value);
                  }}
                  className={inputClass}
                />
              </div>
            </div>
            <div className="flex flex-col gap-1.5">
              <label htmlFor={notesId} className="text-xs font-medium text-muted-foreground">
                Notes
              </label>
              <textarea
                id={notesId}
                rows={3}
                value={draft.basics.notes}
                placeholder="Add notes..."
                disabled={saving}
                onChange={(event) => {
                  setBasic('notes', event.target.value);
                }}
                className={`${inputClass} resize-y`}
              />
            </div>
          </section>
          {SHOWN_LISTS.map((list) => (
            <SubRecordSection
              key={list}
              list={list}
              rows={draft.lists[list]}
              disabled={saving}
              onAdd={() => {
                edit((held) => ({
                  ...held,
                  lists: { ...held.lists, [list]: [...held.lists[list], newRow(list)] },
                }));
              }}
              onChange={(key, field, value) => {
                edit((held) => ({
                  ...held,
                  lists: {
                    ...held.lists,
                    [list]: held.lists[list].map((row) =>
                      row.key === key ? { ...row, fields: { ...row.fields, [field]: value } } : row,
                    ),
                  },
                }));
              }}
              onRemove={(key) => {
                edit((held) => ({
                  ...held,
                  lists: {
                    ...held.lists,
                    [list]: held.lists[list].map((row) =>
                      row.key === key ? { ...row, deleted: true } : row,
                    ),
                  },
                }));
              }}
            />
          ))}
        </div>
      )}
    </WideDialog>
  );
}
