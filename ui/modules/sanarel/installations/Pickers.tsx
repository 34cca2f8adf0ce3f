import { Plus } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { TextInput } from '../../shared/formParts';
import { failureText, primaryButton, secondaryButton, smallButton } from '../../shared/formStyles';
import { SearchableDropdown } from '../../shared/SearchableDropdown';
import {
  createCustomer,
  getFacility,
  getMachine,
  listCustomers,
  listFacilities,
  machineLabel,
} from '../api';
import { FacilityDialog } from '../facilities/FacilityDialog';
import { facilityLabel } from '../labels';
import { searchFreeMachines } from '../machineFilter';
import type { Customer, Facility } from '../types';

// The three pickers of an installation: customer (with a quick add), machine (only machines not
// installed yet) and facility (with the facility form as a quick add).

interface PickerProps {
  orgId: string;
  value: string;
  onChange: (id: string) => void;
  disabled?: boolean;
}

export function CustomerPicker({ orgId, value, onChange, disabled = false }: PickerProps) {
  const [adding, setAdding] = useState(false);
  const [name, setName] = useState('');
  const [error, setError] = useState<string | null>(null);
  // A new key redraws the picker so that it searches again and knows the new customer.
  const [generation, setGeneration] = useState(0);
  const search = async (text: string) => {
    const needle = text.trim().toLowerCase();
    const all: Customer[] = await listCustomers(orgId);
    return all
      .filter((one) => needle === '' || one.name.toLowerCase().includes(needle))
      .map((one) => ({ value: one.id, label: one.name, sublabel: one.email ?? undefined }));
  };
  const add = async () => {
    if (name.trim() === '') {
      setError('Give the customer a name.');
      return;
    }
    try {
      const created = await createCustomer(orgId, {
        name: name.trim(),
        email: null,
        phone_number: null,
        fax: null,
      });
      setAdding(false);
      setName('');
      setError(null);
      setGeneration((n) => n + 1);
      onChange(created.id);
    } catch (failure) {
      setError(failureText(failure, 'Failed to add the customer'));
    }
  };
  return (
    <div className="flex flex-col gap-2">
      <div className="flex gap-2">
        <SearchableDropdown
          key={generation}
          aria-label="Customer"
          className="flex-1"
          value={value}
          onChange={onChange}
          onSearch={search}
          placeholder="Search customers..."
          emptyLabel="Select customer..."
          disabled={disabled}
        />
        {!disabled && (
          <button
            type="button"
            className={smallButton}
            onClick={() => {
              setAdding((open) => !open);
            }}
          >
            <Plus className="h-3 w-3" aria-hidden />
            Add Customer
          </button>
        )}
      </div>
      {adding && (
        <div className="flex flex-col gap-1 rounded-md border p-2">
          <div className="flex gap-2">
            <TextInput
              aria-label="New customer name"
              placeholder="Customer name"
              value={name}
              maxLength={200}
              onChange={setName}
            />
            <button type="button" className={primaryButton} onClick={() => void add()}>
              Add
            </button>
            <button
              type="button"
              className={secondaryButton}
              onClick={() => {
                setAdding(false);
              }}
            >
              Cancel
            </button>
          </div>
          {error !== null && (
            <p role="alert" className="text-xs text-destructive">
              {error}
            </p>
          )}
        </div>
      )}
    </div>
  );
}

export function MachinePicker({
  orgId,
  value,
  onChange,
  disabled = false,
  installed,
}: PickerProps & { installed: ReadonlySet<string> | null }) {
  const chosen = useChosenLabel(orgId, value, async (id) =>
    machineLabel(await getMachine(orgId, id)),
  );
  const search = async (text: string) => {
    const options = await searchFreeMachines(orgId, text, installed ?? new Set(), value);
    // The chosen machine keeps its name even when the search does not list it.
    return chosen !== null && !options.some((one) => one.value === value)
      ? [{ value, label: chosen }, ...options]
      : options;
  };
  return (
    <SearchableDropdown
      key={`${installed === null ? 'loading' : 'ready'}-${chosen ?? ''}`}
      aria-label="Machine"
      value={value}
      onChange={onChange}
      onSearch={search}
      placeholder="Search by name or serial..."
      emptyLabel={installed === null ? 'Loading machines...' : 'Select machine...'}
      disabled={disabled || installed === null}
    />
  );
}

export function FacilityPicker({
  orgId,
  value,
  onChange,
  disabled = false,
}: Omit<PickerProps, 'onChange'> & { onChange: (id: string, facility: Facility | null) => void }) {
  const [adding, setAdding] = useState(false);
  const seen = useRef(new Map<string, Facility>());
  const chosen = useChosenLabel(orgId, value, async (id) => {
    const facility = await getFacility(orgId, id);
    seen.current.set(id, facility);
    return facilityLabel(facility);
  });
  const search = async (text: string) => {
    const page = await listFacilities(orgId, { search: text.trim(), per_page: 50 });
    for (const facility of page.data) seen.current.set(facility.id, facility);
    const options = page.data.map((one) => ({ value: one.id, label: facilityLabel(one) }));
    return chosen !== null && !options.some((one) => one.value === value)
      ? [{ value, label: chosen }, ...options]
      : options;
  };
  return (
    <div className="flex gap-2">
      <SearchableDropdown
        key={chosen ?? ''}
        aria-label="Facility"
        className="flex-1"
        value={value}
        onChange={(id) => {
          onChange(id, seen.current.get(id) ?? null);
        }}
        onSearch={search}
        placeholder="Search by name or code..."
        emptyLabel="Select facility..."
        disabled={disabled}
      />
      {!disabled && (
        <button
          type="button"
          className={smallButton}
          onClick={() => {
            setAdding(true);
          }}
        >
          <Plus className="h-3 w-3" aria-hidden />
          Add Facility
        </button>
      )}
      {adding && (
        <FacilityDialog
          orgId={orgId}
          onClose={() => {
            setAdding(false);
          }}
          onSaved={(facility) => {
            seen.current.set(facility.id, facility);
            setAdding(false);
            onChange(facility.id, facility);
          }}
        />
      )}
    </div>
  );
}

/** The label of a chosen record, looked up once per value (null while unknown). */
function useChosenLabel(
  orgId: string,
  id: string,
  load: (id: string) => Promise<string>,
): string | null {
  const [label, setLabel] = useState<{ id: string; text: string } | null>(null);
  const loader = useRef(load);
  useEffect(() => {
    loader.current = load;
  });
  useEffect(() => {
    if (id === '') return;
    let live = true;
    loader.current(id).then(
      (text) => {
        if (live) setLabel({ id, text });
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [orgId, id]);
  return label !== null && label.id === id ? label.text : null;
}
