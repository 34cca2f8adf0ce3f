import { CheckCircle2, FileUp, Plus } from 'lucide-react';
import { useCallback, useState } from 'react';
import { FileDropZone } from '../../../core/components/FileDropZone';
import { primaryButton, secondaryButton, smallButton } from '../../shared/formStyles';
import { SmallButton } from '../../shared/RowActions';
import { contractsApi } from '../api';
import { ErrorLine } from '../../shared/ErrorLine';
import { uploadDocument, uploadProblem } from '../documents';
import { EMPTY_FORM, contractInput, fileSizeText, type ContractForm } from '../rules';
import type { PartyInput } from '../types';
import { useLoadedList } from '../../shared/useLoadedList';
import { ContractFields, ContractSubmit } from './ContractFields';
import { PartyFields } from './PartyFields';
import { EMPTY_PARTY, NO_DRAFTS, partyBody, withDrafts } from './party';

interface Props {
  orgId: string;
  onOpen: (id: string) => void;
}

interface Created {
  id: string;
  /** What failed after the contract was created (upload, parties); empty when nothing did. */
  problems: string[];
}

const message = (error: unknown, fallback: string) =>
  error instanceof Error && error.message !== '' ? error.message : fallback;

/** A new contract with its document and parties. */
export function NewContract({ orgId, onOpen }: Props) {
  const [form, setForm] = useState<ContractForm>(EMPTY_FORM);
  const [file, setFile] = useState<File | null>(null);
  const [parties, setParties] = useState<PartyInput[]>([]);
  const [party, setParty] = useState<PartyInput | null>(null);
  const [drafts, setDrafts] = useState(NO_DRAFTS);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [created, setCreated] = useState<Created | null>(null);

  const loadCategories = useCallback(() => contractsApi.listCategories(orgId), [orgId]);
  const categories = useLoadedList(loadCategories, 'Contracts', 'categories').items;

  const choose = (chosen: File | undefined) => {
    if (chosen === undefined) return;
    const problem = uploadProblem(chosen);
    setError(problem);
    setFile(problem === null ? chosen : null);
  };

  const create = async () => {
    let input;
    try {
      input = contractInput(form);
    } catch (invalid) {
      setError(message(invalid, 'Failed to create contract'));
      return;
    }
    setSaving(true);
    setError(null);
    let contractId: string;
    try {
      contractId = (await contractsApi.createContract(orgId, input)).id;
    } catch (failure) {
      setError(message(failure, 'Failed to create contract'));
      setSaving(false);
      return;
    }
    // From here on the contract exists: later failures are reported beside that success.
    const problems: string[] = [];
    if (file !== null) {
      await uploadDocument(orgId, contractId, file).catch((failure: unknown) => {
        problems.push(`The document was not uploaded: ${message(failure, 'Upload failed')}`);
      });
    }
    for (const entry of parties) {
      await contractsApi.addParty(orgId, contractId, partyBody(entry)).catch((failure: unknown) => {
        problems.push(`The party "${entry.name}" was not added: ${message(failure, 'Failed')}`);
      });
    }
    setSaving(false);
    setCreated({ id: contractId, problems });
  };

  if (created !== null) {
    return (
      <div className="mx-auto flex max-w-md flex-col items-center gap-3 p-10 text-center">
        <CheckCircle2 className="h-12 w-12 text-green-600" aria-hidden />
        <h2 className="text-lg font-semibold">Contract Created</h2>
        <p className="text-sm text-muted-foreground">The contract has been created successfully.</p>
        {created.problems.map((problem) => (
          <ErrorLine key={problem} error={problem} />
        ))}
        <div className="flex gap-2">
          <button
            type="button"
            className={secondaryButton}
            onClick={() => {
              onOpen(created.id);
            }}
          >
            Open Contract
          </button>
          <button
            type="button"
            className={primaryButton}
            onClick={() => {
              setForm(EMPTY_FORM);
              setFile(null);
              setParties([]);
              setCreated(null);
            }}
          >
            Create Another
          </button>
        </div>
      </div>
    );
  }

  return (
    <div className="mx-auto flex w-full max-w-3xl flex-col gap-4">
      {file === null ? (
        <FileDropZone accept="*/*" inputLabel="Contract document" onFile={choose}>
          <FileUp className="h-6 w-6 text-muted-foreground" aria-hidden />
          <span className="text-sm">Drop a file here or click to browse</span>
        </FileDropZone>
      ) : (
        <div className="flex items-center justify-between rounded-md border p-3 text-sm">
          <span>
            {file.name} · {fileSizeText(file.size)}
          </span>
          <SmallButton
            onClick={() => {
              setFile(null);
            }}
          >
            Remove file
          </SmallButton>
        </div>
      )}
      <ContractFields form={form} onChange={setForm} categories={categories} />
      <section className="flex flex-col gap-2 rounded-md border p-3">
        <div className="flex items-center justify-between">
          <h3 className="font-medium">Parties</h3>
          {party === null && (
            <SmallButton
              icon={Plus}
              onClick={() => {
                setParty(EMPTY_PARTY);
                setDrafts(NO_DRAFTS);
              }}
            >
              Add Party
            </SmallButton>
          )}
        </div>
        {parties.map((entry, index) => (
          <div key={`${entry.name}-${String(index)}`} className="flex justify-between text-sm">
            <span>
              {entry.name} · {entry.role}
            </span>
            <SmallButton
              onClick={() => {
                setParties(parties.filter((_, at) => at !== index));
              }}
            >
              Remove
            </SmallButton>
          </div>
        ))}
        {party !== null && (
          <div className="flex flex-col gap-2 rounded-md bg-muted/40 p-3">
            <PartyFields party={party} onChange={setParty} drafts={drafts} onDrafts={setDrafts} />
            <div className="flex justify-end gap-2">
              <SmallButton
                onClick={() => {
                  setParty(null);
                }}
              >
                Cancel
              </SmallButton>
              <button
                type="button"
                className={smallButton}
                disabled={party.name.trim() === ''}
                onClick={() => {
                  setParties([...parties, withDrafts(party, drafts)]);
                  setParty(null);
                }}
              >
                Add
              </button>
            </div>
          </div>
        )}
      </section>
      <ErrorLine error={error} />
      <ContractSubmit
        form={form}
        busy={saving}
        label="Create Contract"
        busyLabel="Creating..."
        onSubmit={() => {
          void create();
        }}
      />
    </div>
  );
}
