import { useEffect, useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { Field, FieldGroup, TextInput } from '../../shared/formParts';
import { failureText } from '../../shared/formStyles';
import { SelectDropdown } from '../../shared/SelectDropdown';
import {
  createFacility,
  listDistricts,
  listNames,
  listRegions,
  listZones,
  updateFacility,
} from '../api';
import { OWNERSHIP_LABELS, type Facility, type NamedItem, type Ownership } from '../types';
import { EMPTY_SELECTION, type GeoSelection } from './cascade';
import { EMPTY_FACILITY, facilityProblem, facilityValues } from './facilityForm';
import { GeoCascade } from './GeoCascade';

interface Props {
  orgId: string;
  /** The facility being edited; none for a new one. */
  facility?: Facility;
  onClose: () => void;
  onSaved: (facility: Facility) => void;
}

/** The country, zone and region above a district, found from the lists. */
async function selectionOf(orgId: string, districtId: string): Promise<GeoSelection> {
  const district = (await listDistricts(orgId)).find((one) => one.id === districtId);
  const region = (await listRegions(orgId)).find((one) => one.id === district?.region_id);
  const zone = (await listZones(orgId)).find((one) => one.id === region?.zone_id);
  return {
    country: zone?.country_id ?? '',
    zone: zone?.id ?? '',
    region: region?.id ?? '',
    district: district === undefined ? '' : districtId,
  };
}

/** Adds or edits a facility; its district is chosen through the geography. */
export function FacilityDialog({ orgId, facility, onClose, onSaved }: Props) {
  const [values, setValues] = useState(facility ? facilityValues(facility) : EMPTY_FACILITY);
  const [geo, setGeo] = useState<GeoSelection>(EMPTY_SELECTION);
  const [types, setTypes] = useState<NamedItem[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    listNames(orgId, 'facility-types').then(setTypes, () => {
      setTypes([]);
    });
    if (facility) {
      selectionOf(orgId, facility.district_id).then(setGeo, (failure: unknown) => {
        console.error('[Sanarel] The facility district could not be placed:', failure);
      });
    }
  }, [orgId, facility]);

  const set = (key: keyof typeof values) => (text: string) => {
    setValues((current) => ({ ...current, [key]: text }));
  };

  const save = async () => {
    const problem = facilityProblem(values);
    if (problem !== null) {
      setError(problem);
      return;
    }
    setSaving(true);
    setError(null);
    try {
      const saved = facility
        ? await updateFacility(orgId, facility.id, values)
        : await createFacility(orgId, values);
      onSaved(saved);
    } catch (failure) {
      setError(failureText(failure, 'Failed to save the facility'));
      setSaving(false);
    }
  };

  return (
    <DialogFrame title={facility ? 'Edit Facility' : 'Add Facility'} onClose={onClose}>
      <div className="flex max-h-[70vh] flex-col gap-3 overflow-y-auto pr-1">
        <Field label="Name">
          <TextInput value={values.name} onChange={set('name')} maxLength={200} />
        </Field>
        <Field label="Code">
          <TextInput value={values.code} onChange={set('code')} maxLength={50} />
        </Field>
        <FieldGroup label="Location">
          <div className="grid grid-cols-2 gap-2">
            <GeoCascade
              orgId={orgId}
              mode="form"
              value={geo}
              onChange={(next) => {
                setGeo(next);
                setValues((current) => ({ ...current, district_id: next.district }));
              }}
            />
          </div>
        </FieldGroup>
        <div className="grid grid-cols-2 gap-2">
          <FieldGroup label="Type">
            <SelectDropdown
              aria-label="Type"
              value={values.type_id}
              options={[
                { value: '', label: '-- None --' },
                ...types.map((type) => ({ value: type.id, label: type.name })),
              ]}
              placeholder="-- None --"
              onChange={set('type_id')}
            />
          </FieldGroup>
          <FieldGroup label="Ownership">
            <SelectDropdown<Ownership | ''>
              aria-label="Ownership"
              value={values.ownership}
              options={[
                { value: '', label: '-- None --' },
                ...(['PUBLIC', 'PRIVATE'] as const).map((key) => ({
                  value: key,
                  label: OWNERSHIP_LABELS[key],
                })),
              ]}
              placeholder="-- None --"
              onChange={set('ownership')}
            />
          </FieldGroup>
        </div>
        <Field label="Address">
          <TextInput value={values.address} onChange={set('address')} maxLength={500} />
        </Field>
        <div className="grid grid-cols-2 gap-2">
          <Field label="Phone">
            <TextInput value={values.phone} onChange={set('phone')} placeholder="+255..." />
          </Field>
          <Field label="Email">
            <TextInput value={values.email} onChange={set('email')} type="email" />
          </Field>
          <Field label="Latitude">
            <TextInput value={values.latitude} onChange={set('latitude')} inputMode="decimal" />
          </Field>
          <Field label="Longitude">
            <TextInput value={values.longitude} onChange={set('longitude')} inputMode="decimal" />
          </Field>
        </div>
      </div>
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={saving ? 'Saving...' : facility ? 'Save' : 'Add Facility'}
        confirmDisabled={saving}
        onConfirm={() => {
          void save();
        }}
      />
    </DialogFrame>
  );
}
