import { useState } from 'react';
import { contractsApi } from '../api';
import { ContractFields, ContractSubmit } from '../form/ContractFields';
import { contractInput, formOf, type ContractForm } from '../rules';
import type { Category, Contract } from '../types';
import { Section } from './Section';
import { ErrorLine } from '../../shared/ErrorLine';

interface Props {
  orgId: string;
  contract: Contract;
  categories: Category[];
  onChanged: () => void;
}

/** The contract's editable fields and "Save Changes". */
export function DetailsForm({ orgId, contract, categories, onChanged }: Props) {
  const [form, setForm] = useState<ContractForm>(() => formOf(contract));
  const [error, setError] = useState<string | null>(null);
  const [saved, setSaved] = useState(false);
  const [saving, setSaving] = useState(false);

  const save = async () => {
    setSaved(false);
    let input;
    try {
      input = contractInput(form);
    } catch (invalid) {
      setError(invalid instanceof Error ? invalid.message : 'Failed to save');
      return;
    }
    setSaving(true);
    setError(null);
    try {
      await contractsApi.updateContract(orgId, contract.id, input);
      setSaved(true);
      onChanged();
    } catch (failure) {
      setError(
        failure instanceof Error && failure.message !== '' ? failure.message : 'Failed to save',
      );
    } finally {
      setSaving(false);
    }
  };

  return (
    <Section title="Details">
      <ContractFields form={form} onChange={setForm} categories={categories} />
      <ErrorLine error={error} />
      {saved && (
        <p role="status" className="text-sm text-muted-foreground">
          Changes saved.
        </p>
      )}
      <ContractSubmit
        form={form}
        busy={saving}
        label="Save Changes"
        busyLabel="Saving..."
        onSubmit={() => {
          void save();
        }}
      />
    </Section>
  );
}
