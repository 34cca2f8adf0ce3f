import { Download, Upload } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { smallButton } from '../../shared/formStyles';
import { SmallButton } from '../../shared/RowActions';
import { formatLocalDate } from '../../shared/format';
import { downloadVersion, uploadDocument, uploadProblem } from '../documents';
import { fileSizeText } from '../rules';
import type { DocumentVersion } from '../types';
import { Section } from './Section';
import { ErrorLine } from '../../shared/ErrorLine';

interface Props {
  orgId: string;
  contractId: string;
  versions: DocumentVersion[];
  canWrite: boolean;
  onChanged: () => void;
}

const NOTICE_MS = 4000;

/** The newest document, its history, downloads and the upload of a new version. */
export function DocumentSection({ orgId, contractId, versions, canWrite, onChanged }: Props) {
  const input = useRef<HTMLInputElement>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  useEffect(() => {
    if (notice === null) return;
    const timer = window.setTimeout(() => {
      setNotice(null);
    }, NOTICE_MS);
    return () => {
      window.clearTimeout(timer);
    };
  }, [notice]);
  const newest = versions[0];

  const download = async (version: DocumentVersion) => {
    setError(null);
    try {
      const name = await downloadVersion(orgId, contractId, version);
      setNotice(`"${name}" downloaded successfully`);
    } catch (failure) {
      setError(
        failure instanceof Error && failure.message !== '' ? failure.message : 'Download failed',
      );
    }
  };
  const upload = async (file: File | undefined) => {
    if (file === undefined) return;
    const problem = uploadProblem(file);
    if (problem !== null) {
      setError(problem);
      return;
    }
    setBusy(true);
    setError(null);
    try {
      await uploadDocument(orgId, contractId, file);
      onChanged();
    } catch (failure) {
      setError(
        failure instanceof Error && failure.message !== '' ? failure.message : 'Upload failed',
      );
    } finally {
      setBusy(false);
    }
  };

  return (
    <Section
      title="Document"
      actions={
        canWrite ? (
          <>
            <button
              type="button"
              className={smallButton}
              disabled={busy}
              onClick={() => input.current?.click()}
            >
              <Upload className="h-3 w-3" aria-hidden />{' '}
              {busy ? 'Uploading...' : 'Upload New Version'}
            </button>
            <input
              ref={input}
              type="file"
              aria-label="New version file"
              className="hidden"
              onChange={(event) => {
                void upload(event.target.files?.[0]);
                event.target.value = '';
              }}
            />
          </>
        ) : undefined
      }
    >
      {newest === undefined ? (
        <p className="text-sm text-muted-foreground">No document uploaded yet.</p>
      ) : (
        <div className="flex items-center justify-between gap-2 text-sm">
          <span>
            <span className="font-medium">{newest.file_name}</span> ·{' '}
            {fileSizeText(newest.file_size)} · v{newest.version_number}
          </span>
          <SmallButton
            icon={Download}
            onClick={() => {
              void download(newest);
            }}
          >
            Download
          </SmallButton>
        </div>
      )}
      {versions.length > 1 && (
        <details className="text-sm">
          <summary className="cursor-pointer">{`Version history (${String(versions.length)} versions)`}</summary>
          <ul className="mt-1 flex flex-col gap-1">
            {versions.map((version) => (
              <li key={version.id} className="flex items-center justify-between gap-2">
                <span>
                  v{version.version_number} · {version.file_name} ·{' '}
                  {formatLocalDate(version.created_at)}
                </span>
                <button
                  type="button"
                  className={smallButton}
                  aria-label={`Download version ${String(version.version_number)}`}
                  onClick={() => {
                    void download(version);
                  }}
                >
                  Download
                </button>
              </li>
            ))}
          </ul>
        </details>
      )}
      {notice !== null && (
        <p role="status" className="text-sm text-green-700 dark:text-green-400">
          {notice}
        </p>
      )}
      <ErrorLine error={error} />
    </Section>
  );
}
