import {
  Check,
  Download,
  File,
  FileAudio,
  FileImage,
  FileText,
  FileVideo,
  FolderOpen,
  LoaderCircle,
  type LucideIcon,
} from 'lucide-react';
import { useCallback } from 'react';
import type { AttachmentDescriptor } from '../chat/types';
import { openAttachment, saveAttachment } from './fileActions';
import { formatSize } from './formatSize';
import { useFileAction, type ActionPhase } from './useFileAction';

export interface FileCardProps {
  attachment: AttachmentDescriptor;
}

/** How long the check mark shows after a save. */
const SAVED_MARK_MS = 2000;

function FileTypeIcon({ mimeType }: { mimeType: string }) {
  const type = mimeType.toLowerCase();
  const props = { 'aria-hidden': true, className: 'h-5 w-5' } as const;
  if (type.startsWith('image/')) return <FileImage {...props} />;
  if (type.startsWith('video/')) return <FileVideo {...props} />;
  if (type.startsWith('audio/')) return <FileAudio {...props} />;
  if (type.includes('pdf') || type.includes('document') || type.includes('text')) {
    return <FileText {...props} />;
  }
  return <File {...props} />;
}

function ActionButton({
  phase,
  icon: Icon,
  label,
  onClick,
}: {
  phase: ActionPhase;
  icon: LucideIcon;
  label: string;
  onClick: () => void;
}) {
  const StateIcon = phase === 'busy' ? LoaderCircle : phase === 'done' ? Check : Icon;
  return (
    <button
      type="button"
      onClick={onClick}
      disabled={phase === 'busy'}
      aria-busy={phase === 'busy'}
      className="flex flex-1 items-center whitespace-nowrap justify-center gap-1.5 rounded-md border bg-background px-2 py-1.5 text-xs font-medium text-foreground transition-colors hover:bg-muted disabled:cursor-wait disabled:opacity-70"
    >
      <StateIcon
        aria-hidden="true"
        className={
          'h-3.5 w-3.5 ' +
          (phase === 'busy' ? 'animate-spin' : phase === 'done' ? 'text-primary' : '')
        }
      />
      {label}
    </button>
  );
}

/** A shared file: its kind, name and size, and buttons to open it or save it to Downloads. */
export function FileCard({ attachment }: FileCardProps) {
  const open = useFileAction(
    useCallback(() => openAttachment(attachment), [attachment]),
    { failureLog: 'Failed to open file:', failureText: 'Could not open the file.' },
  );
  const save = useFileAction(
    useCallback(() => saveAttachment(attachment), [attachment]),
    {
      failureLog: 'Failed to download file:',
      failureText: 'Could not save the file.',
      doneMs: SAVED_MARK_MS,
    },
  );
  const error = open.error ?? save.error;
  const runOpen = () => {
    save.clearError();
    open.run();
  };
  const runSave = () => {
    open.clearError();
    save.run();
  };

  return (
    <div className="w-80 max-w-full rounded-lg border bg-card p-3 text-card-foreground shadow-sm">
      <div className="flex items-center gap-3">
        <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-md bg-primary/10 text-primary">
          <FileTypeIcon mimeType={attachment.mime_type} />
        </span>
        <div className="min-w-0 flex-1">
          <p className="truncate text-sm font-medium" title={attachment.file_name}>
            {attachment.file_name}
          </p>
          <p className="text-xs text-muted-foreground">{formatSize(attachment.file_size)}</p>
        </div>
      </div>
      <div className="mt-3 flex gap-2">
        <ActionButton phase={open.phase} icon={FolderOpen} label="Open file" onClick={runOpen} />
        <ActionButton
          phase={save.phase}
          icon={Download}
          label="Save to Downloads"
          onClick={runSave}
        />
      </div>
      {error !== null && (
        <p role="alert" className="mt-2 text-xs text-red-600 dark:text-red-400">
          {error}
        </p>
      )}
    </div>
  );
}
