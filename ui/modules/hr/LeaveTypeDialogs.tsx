import { useState } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import { CheckboxField, TextArea } from '../shared/formControls';
import { Field, TextInput } from '../shared/formParts';
import { failureText, smallButton } from '../shared/formStyles';
import { hrApi } from './api';
import { availableDefaults, readDaysPerYear } from './leaveRules';
import type { LeaveType, LeaveTypeInput } from './types';

/** "Add Leave Type" or "Edit Leave Type". */
export function LeaveTypeForm({
  orgId,
  type,
  onClose,
  onSaved,
}: {
  orgId: string;
  type: LeaveType | null;
  onClose: () => void;
  onSaved: () => void;
}) {
  const [name, setName] = useState(type?.name ?? '');
  const [days, setDays] = useState(type === null ? '' : String(type.days_per_year));
  const [description, setDescription] = useState(type?.description ?? '');
  const [paid, setPaid] = useState(type?.is_paid ?? true);
  const [approval, setApproval] = useState(type?.requires_approval ?? true);
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const parsed = readDaysPerYear(days);

  const save = async () => {
    if (typeof parsed === 'string') {
      setFailure(parsed);
      return;
    }
    const input: LeaveTypeInput = {
      name: name.trim(),
      description: description.trim() || null,
      days_per_year: parsed,
      is_paid: paid,
      requires_approval: approval,
    };
    setBusy(true);
    setFailure(null);
    try {
      if (type === null) await hrApi.createLeaveType(orgId, input);
      else await hrApi.updateLeaveType(orgId, type.id, input);
      onSaved();
    } catch (error) {
      setFailure(failureText(error, 'Failed to save leave type'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <DialogFrame title={type === null ? 'Add Leave Type' : 'Edit Leave Type'} onClose={onClose}>
      <Field label="Name">
        <TextInput value={name} placeholder="e.g. Annual Leave" onChange={setName} />
      </Field>
      <Field label="Max Days / Year">
        <TextInput inputMode="numeric" value={days} placeholder="e.g. 21" onChange={setDays} />
      </Field>
      <Field label="Description">
        <TextArea value={description} onChange={setDescription} />
      </Field>
      <CheckboxField label="Paid leave" checked={paid} onChange={setPaid} />
      <CheckboxField label="Requires approval" checked={approval} onChange={setApproval} />
      <FormActions
        error={failure ?? (typeof parsed === 'string' ? parsed : null)}
        onCancel={onClose}
        confirmLabel={type === null ? 'Add Type' : 'Save Changes'}
        confirmDisabled={busy || name.trim() === '' || typeof parsed === 'string'}
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}

/** The ten defaults; those already added are offered disabled. */
export function DefaultsDialog({
  orgId,
  existing,
  onClose,
  onAdded,
}: {
  orgId: string;
  existing: LeaveType[];
  onClose: () => void;
  onAdded: () => void;
}) {
  const offered = availableDefaults(existing);
  const available = offered.filter((entry) => !entry.taken).map((entry) => entry.type.name);
  const [chosen, setChosen] = useState<string[]>(available);
  const [busy, setBusy] = useState(false);

  const add = async () => {
    setBusy(true);
    for (const { type } of offered) {
      if (!chosen.includes(type.name)) continue;
      await hrApi.createLeaveType(orgId, type).catch((error: unknown) => {
        console.error('[HR] Failed to add a default leave type:', error);
      });
    }
    setBusy(false);
    onAdded();
  };

  return (
    <DialogFrame title="Load Default Leave Types" onClose={onClose}>
      <ul className="flex max-h-80 flex-col gap-1 overflow-auto text-sm">
        {offered.map(({ type, taken }) => (
          <li key={type.name}>
            <label className={`flex items-start gap-2 ${taken ? 'opacity-50' : ''}`}>
              <input
                type="checkbox"
                disabled={taken}
                checked={!taken && chosen.includes(type.name)}
                onChange={() => {
                  setChosen((current) =>
                    current.includes(type.name)
                      ? current.filter((one) => one !== type.name)
                      : [...current, type.name],
                  );
                }}
              />
              <span>
                <span className="font-medium">{type.name}</span>
                <span className="text-muted-foreground">{` · ${String(type.days_per_year)} days · ${type.is_paid ? 'Paid' : 'Unpaid'}`}</span>
                {taken && <span className="ml-1 text-xs">Already added</span>}
              </span>
            </label>
          </li>
        ))}
      </ul>
      <div className="flex items-center justify-between text-sm">
        <span className="text-muted-foreground">{`${String(chosen.length)} of ${String(available.length)} selected`}</span>
        <button
          type="button"
          className={smallButton}
          onClick={() => {
            setChosen(available);
          }}
        >
          Select all
        </button>
      </div>
      <FormActions
        error={null}
        onCancel={onClose}
        confirmLabel={`Add ${String(chosen.length)} Leave Type${chosen.length === 1 ? '' : 's'}`}
        confirmDisabled={busy || chosen.length === 0}
        onConfirm={() => void add()}
      />
    </DialogFrame>
  );
}
