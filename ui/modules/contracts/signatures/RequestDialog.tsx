import { useState } from 'react';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { Field, FieldGroup, TextInput } from '../../shared/formParts';
import { smallButton } from '../../shared/formStyles';
import type { StaffMember } from '../types';
import { EMPTY_ROW, signerInputs, type Row } from './signers';
import { signaturesApi } from './signaturesApi';
import { FormDialog } from '../FormDialog';

interface Props {
  orgId: string;
  contractId: string;
  staff: StaffMember[];
  onClose: () => void;
  onSent: () => void;
}

/** Asks named people (members or not) to sign, all at once or in order. */
export function RequestDialog({ orgId, contractId, staff, onClose, onSent }: Props) {
  const [mode, setMode] = useState('PARALLEL');
  const [message, setMessage] = useState('');
  const [rows, setRows] = useState<Row[]>([EMPTY_ROW]);
  const [error, setError] = useState<string | null>(null);
  const sequential = mode === 'SEQUENTIAL';
  const signers = signerInputs(rows, sequential);

  const send = async () => {
    try {
      await signaturesApi.request(orgId, contractId, {
        signing_mode: mode,
        ...(message.trim() === '' ? {} : { message: message.trim() }),
        signers,
      });
      onSent();
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : 'The request was not sent');
    }
  };
  const change = (index: number, row: Row) => {
    setRows(rows.map((one, at) => (at === index ? row : one)));
  };
  const memberOptions = [
    { value: '', label: 'Not a member' },
    ...staff.map((member) => ({
      value: member.user_id,
      label: member.display_name || member.username,
    })),
  ];

  return (
    <FormDialog
      title="Request Signatures"
      width="max-w-2xl"
      onClose={onClose}
      error={error}
      confirmLabel="Send Request"
      confirmDisabled={signers.length === 0}
      onConfirm={() => void send()}
    >
      <FieldGroup label="Signing Mode">
        <SelectDropdown
          value={mode}
          onChange={setMode}
          options={[
            { value: 'PARALLEL', label: 'All at once' },
            { value: 'SEQUENTIAL', label: 'In order' },
          ]}
        />
      </FieldGroup>
      <Field label="Message (optional)">
        <TextInput value={message} onChange={setMessage} />
      </Field>
      {rows.map((row, index) => (
        <fieldset key={index} className="grid gap-2 rounded-md border p-2 sm:grid-cols-3">
          <legend className="px-1 text-xs">
            {`Signer ${String(index + 1)}${sequential ? ` (Order: ${String(index + 1)})` : ''}`}
          </legend>
          <Field label="Name">
            <TextInput
              value={row.name}
              onChange={(name) => {
                change(index, { ...row, name });
              }}
            />
          </Field>
          <Field label="Email">
            <TextInput
              value={row.email}
              onChange={(email) => {
                change(index, { ...row, email });
              }}
            />
          </Field>
          <FieldGroup label="Member">
            <SelectDropdown
              value={row.userId}
              options={memberOptions}
              onChange={(userId) => {
                const member = staff.find((one) => one.user_id === userId);
                change(index, {
                  ...row,
                  userId,
                  name:
                    row.name === '' && member !== undefined
                      ? member.display_name || member.username
                      : row.name,
                });
              }}
            />
          </FieldGroup>
        </fieldset>
      ))}
      <button
        type="button"
        className={`${smallButton} self-start`}
        onClick={() => {
          setRows([...rows, EMPTY_ROW]);
        }}
      >
        Add Signer
      </button>
    </FormDialog>
  );
}
