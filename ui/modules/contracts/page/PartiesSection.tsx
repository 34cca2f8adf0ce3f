import { useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { smallButton } from '../../shared/formStyles';
import { contractsApi } from '../api';
import { PartyFields } from '../form/PartyFields';
import { EMPTY_PARTY, NO_DRAFTS, partyBody, withDrafts } from '../form/party';
import type { Party, PartyInput } from '../types';
import { Section } from './Section';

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
  const remove = async (party: Party) => {
    if (!window.confirm(`Remove ${party.name} from this contract?`)) return;
    try {
      await contractsApi.removeParty(orgId, contractId, party.id);
      onChanged();
    } catch (failure) {
      console.error('[Contracts] The party was not removed:', failure);
    }
  };

  return (
    <Section
      title="Parties"
      actions={
        canWrite ? (
          <button
            type="button"
            className={smallButton}
            onClick={() => {
              open(null, EMPTY_PARTY);
            }}
          >
            Add Party
          </button>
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
                <button
                  type="button"
                  className={smallButton}
                  onClick={() => {
                    const { id, ...fields } = party;
                    open(id, fields);
                  }}
                >
                  Edit
                </button>
                <button
                  type="button"
                  className={smallButton}
                  onClick={() => {
                    void remove(party);
                  }}
                >
                  Remove
                </button>
              </span>
            )}
          </li>
        ))}
      </ul>
      {editing !== null && (
        <DialogFrame
          title={editing.id === null ? 'Add Party' : 'Edit Party'}
          width="max-w-2xl"
          onClose={() => {
            setEditing(null);
          }}
        >
          <div className="flex flex-col gap-3">
            <PartyFields
              party={editing.party}
              onChange={(party) => {
                setEditing({ ...editing, party });
              }}
              drafts={drafts}
              onDrafts={setDrafts}
            />
            <FormActions
              error={error}
              onCancel={() => {
                setEditing(null);
              }}
              confirmLabel={saving ? 'Saving...' : 'Save'}
              confirmDisabled={saving || editing.party.name.trim() === ''}
              onConfirm={() => {
                void save();
              }}
            />
          </div>
        </DialogFrame>
      )}
    </Section>
  );
}
