import { useState } from 'react';
import { SmallButton } from '../../shared/RowActions';
import { contractsApi } from '../api';
import { PartyFields } from '../form/PartyFields';
import { EMPTY_PARTY, NO_DRAFTS, partyBody, withDrafts } from '../form/party';
import type { Party, PartyInput } from '../types';
import { Section } from './Section';
import { FormDialog } from '../FormDialog';
import { runConfirmed } from '../confirmed';

interface Props {
  orgId: string;
  contractId: string;
  parties: Party[];
  canWrite: boolean;
  onChanged: () => void;
}

/** The parties to the contract, added, edited and removed in place. */
export function PartiesSection({ orgId, contractId, parties, canWrite, onChanged }: Props) {
  const [editing, setEditing] = useState<{ id: string | null; party: PartyInput } | null>(null);
  const [drafts, setDrafts] = useState(NO_DRAFTS);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  const open = (id: string | null, party: PartyInput) => {
    setEditing({ id, party });
    setDrafts(NO_DRAFTS);
    setError(null);
  };
  const save = async () => {
    if (editing === null) return;
    setSaving(true);
    try {
      const body = partyBody(withDrafts(editing.party, drafts));
      if (editing.id === null) await contractsApi.addParty(orgId, contractId, body);
      else await contractsApi.updateParty(orgId, contractId, editing.id, body);
      setEditing(null);
      onChanged();
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : 'The party was not saved');
    } finally {
      setSaving(false);
    }
  };
  const remove = (party: Party) =>
    runConfirmed(
      `Remove ${party.name} from this contract?`,
      async () => {
        await contractsApi.removeParty(orgId, contractId, party.id);
        onChanged();
      },
      'The party was not removed',
    );

  return (
    <Section
      title="Parties"
      actions={
        canWrite ? (
          <SmallButton
            onClick={() => {
              open(null, EMPTY_PARTY);
            }}
          >
            Add Party
          </SmallButton>
        ) : undefined
      }
    >
      {parties.length === 0 && <p className="text-sm text-muted-foreground">No parties yet.</p>}
      <ul className="flex flex-col gap-2 text-sm">
        {parties.map((party) => (
          <li key={party.id} className="flex items-start justify-between gap-2">
            <div>
              <p className="font-medium">
                {party.name} <span className="text-xs text-muted-foreground">{party.role}</span>
              </p>
              {party.representative !== null && party.representative !== '' && (
                <p className="text-xs text-muted-foreground">Rep: {party.representative}</p>
              )}
              <p className="text-xs text-muted-foreground">
                {[...party.emails, ...party.phones, party.address ?? '']
                  .filter(Boolean)
                  .join(' · ')}
              </p>
            </div>
            {canWrite && (
              <span className="flex gap-1">
                <SmallButton
                  onClick={() => {
                    const { id, ...fields } = party;
                    open(id, fields);
                  }}
                >
                  Edit
                </SmallButton>
                <SmallButton
                  onClick={() => {
                    void remove(party);
                  }}
                >
                  Remove
                </SmallButton>
              </span>
            )}
          </li>
        ))}
      </ul>
      {editing !== null && (
        <FormDialog
          title={editing.id === null ? 'Add Party' : 'Edit Party'}
          width="max-w-2xl"
          onClose={() => {
            setEditing(null);
          }}
          error={error}
          confirmLabel={saving ? 'Saving...' : 'Save'}
          confirmDisabled={saving || editing.party.name.trim() === ''}
          onConfirm={() => {
            void save();
          }}
        >
          <PartyFields
            party={editing.party}
            onChange={(party) => {
              setEditing({ ...editing, party });
            }}
            drafts={drafts}
            onDrafts={setDrafts}
          />
        </FormDialog>
      )}
    </Section>
  );
}
