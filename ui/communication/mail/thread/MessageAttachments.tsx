import { Download, File, Loader2, Paperclip, ShieldAlert } from 'lucide-react';
import { useEffect, useState } from 'react';
import { formatSize } from '../../display';
import { mailApi } from '../api/threads';
import { isRunnableAttachment, openMailAttachment, withoutBidiControls } from '../attachments';
import { attachmentCount } from '../format';
import type { EmailAttachment } from '../types';

interface MessageAttachmentsProps {
  orgId: string;
  messageId: string;
}

/** One attachment chip: opens the file, or saves it when it would run as a program. */
function AttachmentChip({ orgId, attachment }: { orgId: string; attachment: EmailAttachment }) {
  const [busy, setBusy] = useState(false);
  const [note, setNote] = useState<string | null>(null);
  const runnable = isRunnableAttachment(attachment);
  const click = async () => {
    setBusy(true);
    setNote(null);
    try {
      const outcome = await openMailAttachment(
        attachment,
        mailApi().attachmentDownloadUrl(orgId, attachment.id),
      );
      if (outcome === 'saved') setNote('Saved to Downloads');
      if (outcome === 'downloaded') setNote('Downloaded');
    } catch (error) {
      console.error('Failed to download/open attachment:', error);
      setNote('Download failed');
    } finally {
      setBusy(false);
    }
  };
  return (
    <button
      type="button"
      onClick={() => void click()}
      disabled={busy}
      title={runnable ? 'This file could run a program: it is saved, not opened' : 'Open'}
      className="flex max-w-xs items-center gap-2 rounded-lg border bg-card px-3 py-2 text-left text-xs hover:bg-muted disabled:opacity-60"
    >
      {busy ? (
        <Loader2 className="h-4 w-4 shrink-0 animate-spin text-muted-foreground" aria-hidden />
      ) : runnable ? (
        <ShieldAlert className="h-4 w-4 shrink-0 text-amber-500" aria-hidden />
      ) : (
        <File className="h-4 w-4 shrink-0 text-muted-foreground" aria-hidden />
      )}
      <span className="flex min-w-0 flex-col">
        <span className="truncate font-medium">{withoutBidiControls(attachment.file_name)}</span>
        <span className="text-muted-foreground">{note ?? formatSize(attachment.size_bytes)}</span>
      </span>
      {runnable ? (
        <Download className="h-3.5 w-3.5 shrink-0 text-muted-foreground" aria-hidden />
      ) : null}
    </button>
  );
}

/** The attachments of a message, loaded when it shows. */
export function MessageAttachments({ orgId, messageId }: MessageAttachmentsProps) {
  const [files, setFiles] = useState<EmailAttachment[] | null>(null);
  useEffect(() => {
    let live = true;
    mailApi()
      .listAttachments(orgId, messageId)
      .then(
        (list) => {
          if (live) setFiles(list);
        },
        (error: unknown) => {
          console.error('Failed to load attachments:', error);
          if (live) setFiles([]);
        },
      );
    return () => {
      live = false;
    };
  }, [orgId, messageId]);
  if (files === null || files.length === 0) return null;
  return (
    <div className="flex flex-col gap-2 border-t pt-3">
      <span className="flex items-center gap-1.5 text-xs font-medium text-muted-foreground">
        <Paperclip className="h-3.5 w-3.5" aria-hidden />
        {attachmentCount(files.length)}
      </span>
      <div className="flex flex-wrap gap-2">
        {files.map((file) => (
          <AttachmentChip key={file.id} orgId={orgId} attachment={file} />
        ))}
      </div>
    </div>
  );
}
