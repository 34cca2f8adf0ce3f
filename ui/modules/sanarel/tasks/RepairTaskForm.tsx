import { EditorContent } from '@tiptap/react';
import { FileText, Wrench } from 'lucide-react';
import { useEffect, useReducer, useState } from 'react';
import { CommentToolbar } from '../../../core/components/CommentEditor';
import { useCommentEditor } from '../../../core/components/commentEditor';
import { FileDropZone } from '../../../core/components/FileDropZone';
import { isBlankHtml } from '../../../core/components/richText';
import { FieldGroup } from '../../shared/formParts';
import { failureText, primaryButton } from '../../shared/formStyles';
import { SelectDropdown } from '../../shared/SelectDropdown';
import {
  DOCUMENT_ACCEPT,
  documentProblem,
  getInstallation,
  listInstallations,
  loadAllPages,
  patchInstallation,
  uploadInstallationDocument,
} from '../api';
import type { Installation } from '../types';
import { appendRepairReport } from './repairReport';
import type { Task, TaskChanges } from './types';

interface Props {
  orgId: string;
  task: Task;
  onChange: (changes: TaskChanges) => Promise<Task>;
}

const installationLabel = (one: Installation) =>
  [one.facility_name, one.machine_name, one.customer_name].filter(Boolean).join(' · ');

/**
 * The repair report: the installed machine, then a document, a written report or both. Saving
 * links the machine to the task, adds the written report to the installation's report and
 * uploads the document; a failed upload is reported and does not undo the rest.
 */
export function RepairTaskForm({ orgId, task, onChange }: Props) {
  const [installations, setInstallations] = useState<Installation[]>([]);
  const [installationId, setInstallationId] = useState(task.facility_machines[0]?.id ?? '');
  const [file, setFile] = useState<File | null>(null);
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<{ text: string; ok: boolean } | null>(null);
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  const editor = useCommentEditor(redraw, {
    links: false,
    placeholder: 'Write the repair report...',
  });

  useEffect(() => {
    loadAllPages((page, perPage) => listInstallations(orgId, { page, per_page: perPage }))
      .then(setInstallations)
      .catch(() => undefined);
  }, [orgId]);

  const save = async () => {
    const html = editor?.getHTML() ?? '';
    const written = !isBlankHtml(html);
    if (installationId === '') {
      setMessage({ text: 'Select an installation first.', ok: false });
      return;
    }
    if (!written && file === null) {
      setMessage({
        text: 'Please upload a report document or write a report before saving.',
        ok: false,
      });
      return;
    }
    setBusy(true);
    setMessage(null);
    try {
      const ids = task.facility_machines.map((machine) => machine.id);
      if (!ids.includes(installationId)) {
        await onChange({ facility_machine_ids: [...ids, installationId] });
      }
      if (written) {
        // Read just before writing, so a report added meanwhile is kept too.
        const current = await getInstallation(orgId, installationId);
        await patchInstallation(orgId, installationId, {
          report_text: appendRepairReport(current.report_text, html, new Date()),
        });
        editor?.commands.clearContent(true);
      }
    } catch (failure) {
      setMessage({
        text: failureText(failure, 'The repair report could not be saved.'),
        ok: false,
      });
      setBusy(false);
      return;
    }
    if (file !== null) {
      try {
        await uploadInstallationDocument(orgId, installationId, file);
        setFile(null);
      } catch (failure) {
        setMessage({
          text: `The report was saved, but the document was not: ${failureText(failure, 'the upload failed')}`,
          ok: false,
        });
        setBusy(false);
        return;
      }
    }
    setMessage({ text: 'Repair report saved', ok: true });
    setBusy(false);
  };

  return (
    <section className="flex flex-col gap-3 rounded-md border p-3">
      <h3 className="flex items-center gap-2 text-sm font-semibold">
        <Wrench className="h-4 w-4" aria-hidden />
        Repair Report
      </h3>
      <FieldGroup label="Installation">
        <SelectDropdown
          aria-label="Installation"
          placeholder="Select an installation..."
          value={installationId}
          options={installations.map((one) => ({ value: one.id, label: installationLabel(one) }))}
          onChange={setInstallationId}
        />
      </FieldGroup>
      <FileDropZone
        accept={DOCUMENT_ACCEPT}
        inputLabel="Report document"
        disabled={busy}
        onFile={(chosen) => {
          if (chosen === undefined) return;
          const problem = documentProblem(chosen);
          if (problem !== null) {
            setMessage({ text: problem, ok: false });
            return;
          }
          setFile(chosen);
        }}
      >
        <span className="flex items-center gap-2 text-sm">
          <FileText className="h-4 w-4" aria-hidden />
          {file?.name ?? 'Choose or drop a report document'}
        </span>
      </FileDropZone>
      {editor !== null && (
        <div className="rounded-md border">
          <CommentToolbar editor={editor} links={false} />
          <EditorContent editor={editor} />
        </div>
      )}
      {message && (
        <p
          role={message.ok ? 'status' : 'alert'}
          className={`text-sm ${message.ok ? 'text-green-700' : 'text-red-600'}`}
        >
          {message.text}
        </p>
      )}
      <button
        type="button"
        className={`${primaryButton} self-start`}
        disabled={busy}
        onClick={() => void save()}
      >
        Save Repair Report
      </button>
    </section>
  );
}
