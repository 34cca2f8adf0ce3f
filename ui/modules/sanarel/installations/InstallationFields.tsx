import { LocateFixed } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { DatePicker } from '../../../core/components/DatePicker';
import { Field, FieldGroup, TextInput } from '../../shared/formParts';
import { secondaryButton } from '../../shared/formStyles';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { coordinatesProblem } from '../facilities/facilityForm';
import { statusWords } from '../labels';
import { useInstalledMachineIds } from '../machineFilter';
import { ReportEditor, ReportView } from '../ReportEditor';
import {
  INSTALLATION_STATUSES,
  WARRANTY_STATUSES,
  type InstallationFormValues,
  type InstallationStatus,
  type WarrantyStatus,
} from '../types';
import { CustomerPicker, FacilityPicker, MachinePicker } from './Pickers';

export interface LocatedPosition {
  latitude: number;
  longitude: number;
  /** A network-based guess rather than a reading of the device. */
  approximate?: boolean;
}

interface Props {
  orgId: string;
  value: InstallationFormValues;
  onChange: (next: InstallationFormValues) => void;
  readOnly?: boolean;
  /** Finds where the user stands; without it there is no location button. */
  locate?: () => Promise<LocatedPosition | null>;
  /** Offers the warranty period in years too (kept in months either way). */
  periodInYears?: boolean;
  /** Shown in the report section above the editor (a document picker). */
  documentSlot?: ReactNode;
}

function Section(props: { number: number; title: string; hint: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-3 rounded-lg border p-4" aria-label={props.title}>
      <header className="flex items-start gap-3">
        <span className="flex h-6 w-6 shrink-0 items-center justify-center rounded-full bg-primary text-xs font-semibold text-primary-foreground">
          {props.number}
        </span>
        <div>
          <h3 className="text-sm font-semibold">{props.title}</h3>
          <p className="text-xs text-muted-foreground">{props.hint}</p>
        </div>
      </header>
      {props.children}
    </section>
  );
}

/** The installation form's five sections, as one controlled piece. */
export function InstallationFields({
  orgId,
  value,
  onChange,
  readOnly = false,
  locate,
  periodInYears = false,
  documentSlot,
}: Props) {
  const installed = useInstalledMachineIds(orgId);
  const [locating, setLocating] = useState(false);
  const [approximate, setApproximate] = useState(false);
  const [unit, setUnit] = useState<'months' | 'years'>('months');
  const set = <K extends keyof InstallationFormValues>(key: K, next: InstallationFormValues[K]) => {
    onChange({ ...value, [key]: next });
  };
  const coordinates = coordinatesProblem(value.latitude, value.longitude);
  const coordinatesSet = value.latitude.trim() !== '' && value.longitude.trim() !== '';

  const findMe = async () => {
    if (!locate) return;
    setLocating(true);
    try {
      const found = await locate();
      if (found !== null) {
        setApproximate(found.approximate === true);
        onChange({
          ...value,
          latitude: found.latitude.toFixed(6),
          longitude: found.longitude.toFixed(6),
        });
      }
    } catch (error) {
      console.error('[Sanarel] The position could not be read:', error);
    } finally {
      setLocating(false);
    }
  };

  const months = value.warranty_period.trim();
  const shownPeriod =
    unit === 'years' && /^\d+$/.test(months) ? String(Number(months) / 12) : value.warranty_period;
  const typePeriod = (text: string) => {
    if (unit === 'years' && /^\d+$/.test(text.trim())) {
      set('warranty_period', String(Number(text.trim()) * 12));
    } else {
      set('warranty_period', text);
    }
  };

  return (
    <div className="flex flex-col gap-4">
      <Section
        number={1}
        title="Customer & Machine"
        hint="Select the customer and machine for this installation."
      >
        <FieldGroup label="Customer">
          <CustomerPicker
            orgId={orgId}
            value={value.customer_id}
            onChange={(id) => {
              set('customer_id', id);
            }}
            disabled={readOnly}
          />
        </FieldGroup>
        <FieldGroup label="Machine">
          <MachinePicker
            orgId={orgId}
            value={value.machine_id}
            onChange={(id) => {
              set('machine_id', id);
            }}
            disabled={readOnly}
            installed={installed}
          />
          <p className="text-xs text-muted-foreground">
            Machines already installed are not offered.
          </p>
        </FieldGroup>
      </Section>

      <Section
        number={2}
        title="Facility & Location"
        hint="Choose the facility and confirm the GPS coordinates."
      >
        <FieldGroup label="Facility">
          <FacilityPicker
            orgId={orgId}
            value={value.facility_id}
            disabled={readOnly}
            onChange={(id, facility) => {
              // The facility's position fills coordinates that are still empty.
              const fill =
                facility !== null && facility.latitude !== null && facility.longitude !== null;
              onChange({
                ...value,
                facility_id: id,
                latitude:
                  value.latitude.trim() === '' && fill ? String(facility.latitude) : value.latitude,
                longitude:
                  value.longitude.trim() === '' && fill
                    ? String(facility.longitude)
                    : value.longitude,
              });
            }}
          />
        </FieldGroup>
        <div className="grid grid-cols-[1fr_1fr_auto] items-end gap-2">
          <Field label="Latitude">
            <TextInput
              value={value.latitude}
              readOnly={readOnly}
              inputMode="decimal"
              placeholder="-6.7924"
              onChange={(text) => {
                setApproximate(false);
                set('latitude', text);
              }}
            />
          </Field>
          <Field label="Longitude">
            <TextInput
              value={value.longitude}
              readOnly={readOnly}
              inputMode="decimal"
              placeholder="39.2083"
              onChange={(text) => {
                setApproximate(false);
                set('longitude', text);
              }}
            />
          </Field>
          {locate && !readOnly && (
            <button
              type="button"
              className={secondaryButton}
              disabled={locating}
              onClick={() => void findMe()}
            >
              <LocateFixed className="h-4 w-4" aria-hidden />
              {locating ? 'Locating...' : 'Use my location'}
            </button>
          )}
        </div>
        {coordinates !== null ? (
          <p role="alert" className="text-xs text-destructive">
            {coordinates}
          </p>
        ) : (
          coordinatesSet && (
            <p className="text-xs text-green-700 dark:text-green-400">
              Coordinates set
              {approximate && (
                <span className="ml-2 rounded bg-yellow-100 px-1 text-yellow-800 dark:bg-yellow-900/40 dark:text-yellow-300">
                  approximate
                </span>
              )}
            </p>
          )
        )}
      </Section>

      <Section
        number={3}
        title="Installation Details"
        hint="Set the installation date, status, and department."
      >
        <div className="grid grid-cols-3 gap-2">
          <FieldGroup label="Installation Date">
            {readOnly ? (
              <span className="text-sm">{value.installation_date || '—'}</span>
            ) : (
              <DatePicker
                value={value.installation_date}
                onChange={(day) => {
                  set('installation_date', day);
                }}
                label="Installation date"
              />
            )}
          </FieldGroup>
          <FieldGroup label="Status">
            <SelectDropdown<InstallationStatus>
              aria-label="Installation status"
              value={value.status}
              disabled={readOnly}
              options={INSTALLATION_STATUSES.map((status) => ({
                value: status,
                label: statusWords(status),
              }))}
              onChange={(status) => {
                set('status', status);
              }}
            />
          </FieldGroup>
          <Field label="Department">
            <TextInput
              value={value.department}
              readOnly={readOnly}
              maxLength={200}
              placeholder="e.g. ICU, Radiology"
              onChange={(text) => {
                set('department', text);
              }}
            />
          </Field>
        </div>
      </Section>

      <Section
        number={4}
        title="Warranty Information"
        hint="Set warranty status and coverage period."
      >
        <div className="grid grid-cols-3 gap-2">
          <FieldGroup label="Warranty Status">
            <SelectDropdown<WarrantyStatus>
              aria-label="Warranty status"
              value={value.warranty_status}
              disabled={readOnly}
              options={WARRANTY_STATUSES.map((status) => ({ value: status, label: status }))}
              onChange={(status) => {
                set('warranty_status', status);
              }}
            />
          </FieldGroup>
          <FieldGroup label="Start Date">
            {readOnly ? (
              <span className="text-sm">{value.warranty_start_date || '—'}</span>
            ) : (
              <DatePicker
                value={value.warranty_start_date}
                onChange={(day) => {
                  set('warranty_start_date', day);
                }}
                label="Warranty start date"
              />
            )}
          </FieldGroup>
          <Field label={unit === 'years' ? 'Period (years)' : 'Period (months)'}>
            <div className="flex gap-1">
              <TextInput
                value={shownPeriod}
                readOnly={readOnly}
                inputMode="numeric"
                onChange={typePeriod}
              />
              {periodInYears && (
                <SelectDropdown<'months' | 'years'>
                  aria-label="Period unit"
                  value={unit}
                  disabled={readOnly}
                  options={[
                    { value: 'months', label: 'Months' },
                    { value: 'years', label: 'Years' },
                  ]}
                  onChange={setUnit}
                />
              )}
            </div>
          </Field>
        </div>
      </Section>

      <Section
        number={5}
        title="Installation Report"
        hint="Upload a report file or write the report below."
      >
        {documentSlot}
        {readOnly ? (
          <ReportViewOrNone html={value.report_text} />
        ) : (
          <ReportEditor
            value={value.report_text}
            onChange={(html) => {
              set('report_text', html);
            }}
          />
        )}
      </Section>
    </div>
  );
}

function ReportViewOrNone({ html }: { html: string }) {
  return html.trim() === '' ? (
    <p className="text-sm text-muted-foreground">No written report.</p>
  ) : (
    <ReportView html={html} />
  );
}
