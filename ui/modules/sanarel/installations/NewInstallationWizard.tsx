import { ArrowLeft } from 'lucide-react';
import { useState } from 'react';
import { failureText, primaryButton, secondaryButton } from '../../shared/formStyles';
import { todayDateOnly } from '../../shared/format';
import {
  createInstallation,
  emptyInstallationValues,
  installationProblem,
  uploadInstallationDocument,
} from '../api';
import { findPosition } from '../location';
import type { Installation } from '../types';
import { DocumentPicker } from './DocumentPicker';
import { InstallationFields } from './InstallationFields';

export interface WizardOutcome {
  installation: Installation;
  /** Set when the installation was saved but its document was not. */
  documentError: string | null;
}

/** "New Installation": the five sections, then the record, then its document. */
export function NewInstallationWizard({
  orgId,
  onCancel,
  onCreated,
}: {
  orgId: string;
  onCancel: () => void;
  onCreated: (outcome: WizardOutcome) => void;
}) {
  const [values, setValues] = useState(() => emptyInstallationValues(todayDateOnly()));
  const [file, setFile] = useState<File | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  const create = async () => {
    const problem = installationProblem(values);
    if (problem !== null) {
      setError(problem);
      return;
    }
    setSaving(true);
    setError(null);
    let installation: Installation;
    try {
      installation = await createInstallation(orgId, values);
    } catch (failure) {
      setError(failureText(failure, 'Failed to create installation'));
      setSaving(false);
      return;
    }
    // The installation stays even when its document does not arrive; the list says so.
    let documentError: string | null = null;
    if (file !== null) {
      try {
        await uploadInstallationDocument(orgId, installation.id, file);
      } catch (failure) {
        documentError = failureText(failure, 'The document could not be uploaded.');
      }
    }
    onCreated({ installation, documentError });
  };

  return (
    <div className="mx-auto flex w-full max-w-3xl flex-col gap-4">
      <header className="flex items-start gap-3">
        <button type="button" className={secondaryButton} aria-label="Back" onClick={onCancel}>
          <ArrowLeft className="h-4 w-4" aria-hidden />
        </button>
        <div>
          <h2 className="text-lg font-semibold">New Installation</h2>
          <p className="text-sm text-muted-foreground">
            Register a new machine installation at a facility
          </p>
        </div>
      </header>
      <InstallationFields
        orgId={orgId}
        value={values}
        onChange={setValues}
        locate={() => findPosition()}
        documentSlot={<DocumentPicker file={file} onFile={setFile} disabled={saving} />}
      />
      {error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      <div className="flex justify-end gap-2">
        <button type="button" className={secondaryButton} onClick={onCancel}>
          Cancel
        </button>
        <button
          type="button"
          className={primaryButton}
          disabled={saving}
          onClick={() => void create()}
        >
          {saving ? 'Creating...' : 'Create Installation'}
        </button>
      </div>
    </div>
  );
}
