import { useEffect, useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { Field, FieldGroup, TextInput } from '../../shared/formParts';
import { failureText, fieldClass } from '../../shared/formStyles';
import { SearchableDropdown } from '../../shared/SearchableDropdown';
import { SelectDropdown } from '../../shared/SelectDropdown';
import {
  addTracking,
  assignTechnician,
  listInstallations,
  loadAllPages,
  reportFault,
} from '../api';
import { statusWords } from '../labels';
import { ReportEditor } from '../ReportEditor';
import { TRACKING_STATUSES, type Fault, type Installation, type TrackingStatus } from '../types';

/** "Facility - Machine", as the installation picker shows an installation. */
const installationLabel = (one: Installation) =>
  `${one.facility_name ?? 'Unknown facility'} - ${one.machine_name ?? 'Unknown machine'}`;

/** "Report Fault": an installation (searched among all of them) and a description. */
export function ReportFaultDialog({
  orgId,
  onClose,
  onReported,
}: {
  orgId: string;
  onClose: () => void;
  onReported: () => void;
}) {
  const [installations, setInstallations] = useState<Installation[] | null>(null);
  const [installationId, setInstallationId] = useState('');
  const [description, setDescription] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  useEffect(() => {
    loadAllPages((page, perPage) => listInstallations(orgId, { page, per_page: perPage })).then(
      setInstallations,
      (failure: unknown) => {
        setError(failureText(failure, 'The installations could not be loaded.'));
        setInstallations([]);
      },
    );
  }, [orgId]);

  const search = (text: string) => {
    const needle = text.trim().toLowerCase();
    return Promise.resolve(
      (installations ?? [])
        .filter((one) => installationLabel(one).toLowerCase().includes(needle))
        .slice(0, 100)
        .map((one) => ({
          value: one.id,
          label: installationLabel(one),
          sublabel: one.department ?? undefined,
        })),
    );
  };

  const submit = async () => {
    if (installationId === '' || description.trim() === '') {
      setError('Choose the installation and describe the fault.');
      return;
    }
    setSaving(true);
    try {
      await reportFault(orgId, installationId, description);
      onReported();
    } catch (failure) {
      setError(failureText(failure, 'Failed to report the fault'));
      setSaving(false);
    }
  };

  return (
    <DialogFrame title="Report Fault" onClose={onClose}>
      <FieldGroup label="Installation">
        <SearchableDropdown
          key={installations === null ? 'loading' : 'ready'}
          aria-label="Installation"
          value={installationId}
          onChange={setInstallationId}
          onSearch={search}
          placeholder="Search by facility or machine..."
          emptyLabel={
            installations === null ? 'Loading installations...' : 'Select installation...'
          }
          disabled={installations === null}
        />
      </FieldGroup>
      <Field label="Description">
        <textarea
          className={`${fieldClass} min-h-[6rem]`}
          placeholder="Describe the fault..."
          maxLength={5000}
          value={description}
          onChange={(event) => {
            setDescription(event.target.value);
          }}
        />
      </Field>
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={saving ? 'Submitting...' : 'Report'}
        confirmDisabled={saving}
        onConfirm={() => {
          void submit();
        }}
      />
    </DialogFrame>
  );
}

/** "Assign Technician": a technician's user id, which must be a member. */
export function AssignDialog({
  orgId,
  fault,
  onClose,
  onDone,
}: {
  orgId: string;
  fault: Fault;
  onClose: () => void;
  onDone: () => void;
}) {
  const [technicianId, setTechnicianId] = useState(fault.technician_id ?? '');
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  return (
    <DialogFrame title="Assign Technician" onClose={onClose}>
      <Field label="Technician ID">
        <TextInput value={technicianId} onChange={setTechnicianId} maxLength={200} />
      </Field>
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={saving ? 'Assigning...' : 'Assign'}
        confirmDisabled={saving || technicianId.trim() === ''}
        onConfirm={() => {
          setSaving(true);
          assignTechnician(orgId, fault.id, technicianId).then(onDone, (failure: unknown) => {
            setError(failureText(failure, 'Failed to assign the technician'));
            setSaving(false);
          });
        }}
      />
    </DialogFrame>
  );
}

/** "Add Tracking": a status and an optional written report. */
export function TrackingDialog({
  orgId,
  fault,
  onClose,
  onDone,
}: {
  orgId: string;
  fault: Fault;
  onClose: () => void;
  onDone: () => void;
}) {
  const [status, setStatus] = useState<TrackingStatus>('IN_PROGRESS');
  const [report, setReport] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  return (
    <DialogFrame title="Add Tracking" onClose={onClose}>
      <FieldGroup label="Status">
        <SelectDropdown<TrackingStatus>
          aria-label="Tracking status"
          value={status}
          options={TRACKING_STATUSES.map((one) => ({ value: one, label: statusWords(one) }))}
          onChange={setStatus}
        />
      </FieldGroup>
      <FieldGroup label="Report">
        <ReportEditor
          value={report}
          onChange={setReport}
          placeholder="Tracking report..."
          label="Tracking report"
        />
      </FieldGroup>
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={saving ? 'Saving...' : 'Add Tracking'}
        confirmDisabled={saving}
        onConfirm={() => {
          setSaving(true);
          addTracking(orgId, fault.id, status, report === '' ? null : report).then(
            onDone,
            (failure: unknown) => {
              setError(failureText(failure, 'Failed to add the tracking entry'));
              setSaving(false);
            },
          );
        }}
      />
    </DialogFrame>
  );
}
