import { X } from 'lucide-react';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { Field, FieldGroup, TextInput } from '../../shared/formParts';
import { PARTY_ROLES } from '../rules';
import type { PartyInput } from '../types';
import type { PartyDrafts } from './party';

function ListBox(props: {
  label: string;
  items: string[];
  draft: string;
  onDraft: (text: string) => void;
  onItems: (items: string[]) => void;
}) {
  const add = () => {
    const text = props.draft.trim();
    if (text !== '' && !props.items.includes(text)) props.onItems([...props.items, text]);
    props.onDraft('');
  };
  return (
    <Field label={props.label}>
      <TextInput
        value={props.draft}
        onChange={props.onDraft}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            add();
          }
        }}
      />
      {props.items.length > 0 && (
        <span className="flex flex-wrap gap-1">
          {props.items.map((item) => (
            <span key={item} className="flex items-center gap-1 rounded-full bg-muted px-2 text-xs">
              {item}
              <button
                type="button"
                aria-label={`Remove ${item}`}
                onClick={() => {
                  props.onItems(props.items.filter((one) => one !== item));
                }}
              >
                <X className="h-3 w-3" aria-hidden />
              </button>
            </span>
          ))}
        </span>
      )}
    </Field>
  );
}

/** The fields of a party; `drafts` hold e-mail and phone text not yet added to the lists. */
export function PartyFields(props: {
  party: PartyInput;
  onChange: (party: PartyInput) => void;
  drafts: PartyDrafts;
  onDrafts: (drafts: PartyDrafts) => void;
}) {
  const { party, onChange, drafts, onDrafts } = props;
  const set =
    <K extends keyof PartyInput>(key: K) =>
    (value: PartyInput[K]) => {
      onChange({ ...party, [key]: value });
    };
  return (
    <div className="grid gap-3 sm:grid-cols-2">
      <Field label="Name *">
        <TextInput value={party.name} onChange={set('name')} maxLength={200} />
      </Field>
      <FieldGroup label="Role">
        <SelectDropdown
          value={party.role}
          onChange={set('role')}
          options={PARTY_ROLES.map((role) => ({ value: role, label: role }))}
        />
      </FieldGroup>
      <ListBox
        label="Emails (press Enter to add)"
        items={party.emails}
        draft={drafts.email}
        onDraft={(email) => {
          onDrafts({ ...drafts, email });
        }}
        onItems={set('emails')}
      />
      <ListBox
        label="Phones (press Enter to add)"
        items={party.phones}
        draft={drafts.phone}
        onDraft={(phone) => {
          onDrafts({ ...drafts, phone });
        }}
        onItems={set('phones')}
      />
      <Field label="Address">
        <TextInput value={party.address ?? ''} onChange={set('address')} />
      </Field>
      <Field label="Representative">
        <TextInput value={party.representative ?? ''} onChange={set('representative')} />
      </Field>
    </div>
  );
}
