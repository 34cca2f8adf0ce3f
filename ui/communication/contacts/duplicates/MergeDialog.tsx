import { Check, LoaderCircle } from 'lucide-react';
import { useState } from 'react';
import { contactsApi } from '../contactsApi';
import type { DuplicateContact, DuplicatePair } from '../types';
import { WideDialog } from '../WideDialog';
import {
  combinedValues,
  initialsOf,
  matchLevel,
  matchPercent,
  plural,
  sharedValues,
  VALUE_KINDS,
  type ValueKind,
} from './matching';

const KIND_TITLES: Record<ValueKind, string> = {
  phones: 'Combined Phones',
  emails: 'Combined Emails',
  organizations: 'Combined Organizations',
};

const failureText = (error: unknown, fallback: string): string =>
  error instanceof Error && error.message !== '' ? error.message : fallback;

interface CardProps {
  contact: DuplicateContact;
  primary: boolean;
  suggested: boolean;
  shared: Record<ValueKind, Set<string>>;
  disabled: boolean;
  onChoose: () => void;
}

function ContactCard({ contact, primary, suggested, shared, disabled, onChoose }: CardProps) {
  const name = contact.display_name || 'Unknown';
  const fields = contact.field_count ?? 0;
  return (
    <button
      type="button"
      aria-pressed={primary}
      disabled={disabled}
      onClick={onChoose}
      data-testid="merge-card"
      className={`flex flex-col gap-3 rounded-lg border-2 p-4 text-left transition-colors disabled:cursor-not-allowed ${
        primary ? 'border-primary bg-primary/5' : 'border-border hover:border-primary/50'
      }`}
    >
      <div className="flex items-center gap-3">
        <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-primary/15 text-sm font-semibold text-primary">
          {initialsOf(contact.display_name)}
        </span>
        <div className="min-w-0 flex-1">
          <p className="truncate font-medium">{name}</p>
          <p className="text-xs text-muted-foreground">{plural(fields, 'field')}</p>
        </div>
        {suggested ? (
          <span className="rounded-full bg-primary/10 px-2 py-0.5 text-[10px] font-semibold text-primary">
            Suggested
          </span>
        ) : null}
        {primary ? <Check className="h-4 w-4 text-primary" aria-label="Primary" /> : null}
      </div>
      {VALUE_KINDS.map((kind) =>
        (contact[kind] ?? []).length === 0 ? null : (
          <ul key={kind} className="flex flex-col gap-1">
            {(contact[kind] ?? []).map((value) => (
              <li
                key={value}
                data-shared={shared[kind].has(value) ? 'true' : undefined}
                className={`truncate rounded px-2 py-0.5 text-xs ${
                  shared[kind].has(value)
                    ? 'bg-emerald-500/15 font-medium text-emerald-700 dark:text-emerald-300'
                    : 'bg-muted text-muted-foreground'
                }`}
              >
                {value}
              </li>
            ))}
          </ul>
        ),
      )}
    </button>
  );
}

interface Props {
  pair: DuplicatePair;
  onClose: () => void;
  onDone: () => Promise<void>;
}

/** Chooses the record to keep and merges the pair, or dismisses it as not a duplicate. */
export function MergeDialog({ pair, onClose, onDone }: Props) {
  const { contact_a: a, contact_b: b } = pair;
  const suggestedId =
    pair.suggested_primary_id === b.id ? b.id : pair.suggested_primary_id === a.id ? a.id : null;
  const [primaryId, setPrimaryId] = useState(suggestedId ?? a.id);
  const [busy, setBusy] = useState<'merge' | 'dismiss' | null>(null);
  const [error, setError] = useState<string | null>(null);
  const shared = sharedValues(a, b);
  const anyShared = VALUE_KINDS.some((kind) => shared[kind].size > 0);
  const combined = combinedValues(a, b);
  const anyCombined = VALUE_KINDS.some((kind) => combined[kind].length > 0);
  const primary = primaryId === b.id ? b : a;

  const run = async (kind: 'merge' | 'dismiss') => {
    setBusy(kind);
    setError(null);
    try {
      if (kind === 'merge') await contactsApi().mergeDuplicate(pair.id, primaryId);
      else await contactsApi().dismissDuplicate(pair.id);
    } catch (failure) {
      console.error(`Failed to ${kind} duplicate:`, failure);
      setError(
        failureText(
          failure,
          kind === 'merge' ? 'Failed to merge contacts' : 'Failed to dismiss duplicate',
        ),
      );
      setBusy(null);
      return;
    }
    await onDone();
  };

  const locked = busy !== null;
  const footer = (
    <>
      {error !== null ? (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      ) : null}
      <div className="flex items-center gap-2">
        <button
          type="button"
          disabled={locked}
          onClick={() => void run('dismiss')}
          className="rounded-md px-3 py-2 text-sm text-muted-foreground hover:bg-muted hover:text-foreground disabled:opacity-50"
        >
          {busy === 'dismiss' ? 'Dismissing…' : 'Dismiss'}
        </button>
        <span className="flex-1" />
        <button
          type="button"
          disabled={locked}
          onClick={onClose}
          className="rounded-md border px-3 py-2 text-sm disabled:opacity-50"
        >
          Cancel
        </button>
        <button
          type="button"
          disabled={locked}
          onClick={() => void run('merge')}
          className="inline-flex items-center gap-2 rounded-md bg-primary px-4 py-2 text-sm font-medium text-primary-foreground hover:bg-primary/90 disabled:opacity-50"
        >
          {busy === 'merge' ? <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden /> : null}
          {busy === 'merge' ? 'Merging…' : 'Merge'}
        </button>
      </div>
    </>
  );

  return (
    <WideDialog
      title="Merge Contacts"
      subtitle={`${matchLevel(pair.score)} match — ${String(matchPercent(pair.score))}%`}
      locked={locked}
      onClose={onClose}
      footer={footer}
    >
      <div className="flex flex-col gap-4">
        <p className="text-sm text-muted-foreground">
          Select which contact to keep as the primary record
        </p>
        <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
          {[a, b].map((contact) => (
            <ContactCard
              key={contact.id}
              contact={contact}
              primary={contact.id === primaryId}
              suggested={contact.id === suggestedId}
              shared={shared}
              disabled={locked}
              onChoose={() => {
                setPrimaryId(contact.id);
              }}
            />
          ))}
        </div>
        {anyShared ? (
          <p className="text-xs text-emerald-700 dark:text-emerald-300">
            Green fields appear on both contacts and are shared matches.
          </p>
        ) : null}
        <section
          aria-label="Merged Result Preview"
          className="flex flex-col gap-2 rounded-lg border bg-muted/30 p-4"
        >
          <h3 className="text-xs font-semibold uppercase tracking-wide text-muted-foreground">
            Merged Result Preview
          </h3>
          <p className="font-medium">
            {primary.display_name || 'Unknown'}{' '}
            <span className="text-xs font-normal text-muted-foreground">(primary)</span>
          </p>
          {anyCombined ? (
            VALUE_KINDS.map((kind) =>
              combined[kind].length === 0 ? null : (
                <div key={kind} className="flex flex-col gap-1">
                  <p className="text-xs font-medium text-muted-foreground">{KIND_TITLES[kind]}</p>
                  <p className="text-sm">{combined[kind].join(', ')}</p>
                </div>
              ),
            )
          ) : (
            <p className="text-sm text-muted-foreground">
              No phone, email, or organization data to combine.
            </p>
          )}
        </section>
      </div>
    </WideDialog>
  );
}
