import { useState } from 'react';
import { Field, TextInput } from '../shared/formParts';
import { failureText, fieldClass, primaryButton, secondaryButton } from '../shared/formStyles';
import { smsApi } from './api';
import { Notice } from './Notice';
import { SENDER_NAME_MAX, senderIdProblem } from './rules';
import type { SenderIdRequest } from './types';

interface Props {
  orgId: string;
  /** The rejected request being edited, or null for a new one. */
  editing: SenderIdRequest | null;
  onDone: () => void;
  onCancel: () => void;
}

export function SenderIdForm({ orgId, editing, onDone, onCancel }: Props) {
  const [name, setName] = useState(editing?.sender_name ?? '');
  const [justification, setJustification] = useState(editing?.justification ?? '');
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  const submit = async () => {
    const problem = senderIdProblem(name, justification);
    if (problem !== null) {
      setError(problem);
      return;
    }
    setBusy(true);
    setError(null);
    try {
      if (editing === null) {
        await smsApi.requestSenderId(orgId, name.trim(), justification.trim());
      } else {
        await smsApi.resubmitSenderId(orgId, editing.id, name.trim(), justification.trim());
      }
      onDone();
    } catch (reason) {
      setError(failureText(reason, 'Submission failed. Please try again.'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <form
      className="flex flex-col gap-3 rounded-md border p-4"
      onSubmit={(event) => {
        event.preventDefault();
        void submit();
      }}
    >
      <h3 className="font-semibold">
        {editing === null ? 'New Sender ID Request' : 'Edit & Resubmit'}
      </h3>
      <Field label="Sender Name">
        <TextInput
          value={name}
          maxLength={SENDER_NAME_MAX}
          placeholder="e.g. MYCOMPANY"
          onChange={setName}
        />
      </Field>
      <p className="-mt-2 text-right text-xs text-muted-foreground">
        {`${String(name.length)}/${String(SENDER_NAME_MAX)}`}
      </p>
      <Field label="Justification">
        <textarea
          className={`${fieldClass} min-h-20`}
          value={justification}
          placeholder="Explain why you need this sender ID and how it will be used..."
          onChange={(event) => {
            setJustification(event.target.value);
          }}
        />
      </Field>
      {error !== null && <Notice tone="error">{error}</Notice>}
      <div className="flex gap-2">
        <button type="submit" className={primaryButton} disabled={busy}>
          {busy ? 'Submitting...' : editing === null ? 'Submit Request' : 'Resubmit'}
        </button>
        <button type="button" className={secondaryButton} onClick={onCancel} disabled={busy}>
          Cancel
        </button>
      </div>
    </form>
  );
}
