import { MapPin } from 'lucide-react';
import { useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { AddButton } from '../../shared/AddButton';
import { posApi } from '../api';
import { TextField } from '../TextField';
import type { Location } from '../types';
import type { InventoryData } from './useInventoryData';
import { CheckboxField } from '../../shared/formControls';
import { failureText } from '../../shared/formStyles';

/** The organisation's shops, branches and warehouses. */
export function Locations({ orgId, data }: { orgId: string; data: InventoryData }) {
  const [editing, setEditing] = useState<Location | 'new' | null>(null);
  const tag = 'rounded bg-muted px-1.5 py-0.5 text-xs';
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <div>
        <AddButton
          label="Add Location"
          onClick={() => {
            setEditing('new');
          }}
        />
      </div>
      {data.locations.length === 0 ? (
        <p className="text-sm text-muted-foreground">
          No locations found. Add a location to start managing inventory.
        </p>
      ) : (
        <ul className="grid gap-3 sm:grid-cols-2 xl:grid-cols-3">
          {data.locations.map((location) => (
            <li
              key={location.id}
              className="flex flex-col gap-1 rounded-lg border bg-card p-3 text-sm"
              aria-label={location.name}
            >
              <div className="flex items-center gap-2 font-medium">
                <MapPin className="h-4 w-4 text-muted-foreground" aria-hidden />
                {location.name}
              </div>
              <div className="flex flex-wrap gap-1">
                {location.is_warehouse && <span className={tag}>Warehouse</span>}
                {location.is_default && <span className={tag}>Default</span>}
                <span
                  className={`${tag} ${location.is_active ? 'text-green-600' : 'text-red-600'}`}
                >
                  {location.is_active ? 'Active' : 'Inactive'}
                </span>
              </div>
              <span className="text-muted-foreground">{location.address || 'No address'}</span>
              <button
                type="button"
                className="self-start text-xs text-primary"
                onClick={() => {
                  setEditing(location);
                }}
              >
                Edit
              </button>
            </li>
          ))}
        </ul>
      )}
      {editing !== null && (
        <LocationForm
          orgId={orgId}
          location={editing === 'new' ? null : editing}
          onClose={() => {
            setEditing(null);
          }}
          onSaved={() => {
            setEditing(null);
            data.reload();
          }}
        />
      )}
    </div>
  );
}

function LocationForm({
  orgId,
  location,
  onClose,
  onSaved,
}: {
  orgId: string;
  location: Location | null;
  onClose: () => void;
  onSaved: () => void;
}) {
  const [name, setName] = useState(location?.name ?? '');
  const [address, setAddress] = useState(location?.address ?? '');
  const [warehouse, setWarehouse] = useState(location?.is_warehouse ?? false);
  const [active, setActive] = useState(location?.is_active ?? true);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const save = () => {
    if (name.trim() === '') {
      setError('Name is required');
      return;
    }
    const fields = {
      name: name.trim(),
      ...(address.trim() !== '' ? { address: address.trim() } : {}),
      is_warehouse: warehouse,
      ...(location !== null ? { is_active: active } : {}),
    };
    setBusy(true);
    setError(null);
    (location === null
      ? posApi.createLocation(orgId, fields)
      : posApi.updateLocation(orgId, location.id, { ...fields, is_active: active })
    )
      .then(onSaved)
      .catch((reason: unknown) => {
        setError(failureText(reason, 'Failed to save location'));
      })
      .finally(() => {
        setBusy(false);
      });
  };
  return (
    <DialogFrame title={location === null ? 'Add Location' : 'Edit Location'} onClose={onClose}>
      <TextField label="Name" placeholder="e.g. Main Warehouse" value={name} onChange={setName} />
      <TextField
        label="Address"
        placeholder="Optional address"
        value={address}
        onChange={setAddress}
      />
      <CheckboxField label="Warehouse" checked={warehouse} onChange={setWarehouse} />
      {location !== null && <CheckboxField label="Active" checked={active} onChange={setActive} />}
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={busy ? 'Saving...' : 'Save'}
        confirmDisabled={busy}
        onConfirm={save}
      />
    </DialogFrame>
  );
}
