import { Check, LoaderCircle, Paperclip, RotateCw, X } from 'lucide-react';
import { formatSize } from '../../../display';
import type { UploadItem } from './useAttachmentUploads';

interface AttachmentChipsProps {
  items: UploadItem[];
  onRemove: (key: string) => void;
  onRetry: (key: string) => void;
  disabled?: boolean;
}

function StateIcon({ item }: { item: UploadItem }) {
  if (item.state === 'uploading') {
    return <LoaderCircle aria-hidden="true" className="h-4 w-4 animate-spin text-primary" />;
  }
  if (item.state === 'failed') {
    return (
      <span
        aria-hidden="true"
        className="flex h-4 w-4 items-center justify-center rounded-full bg-destructive text-[10px] font-bold text-destructive-foreground"
      >
        !
      </span>
    );
  }
  return <Check aria-hidden="true" className="h-4 w-4 text-emerald-600 dark:text-emerald-400" />;
}

const stateText = (item: UploadItem): string => {
  if (item.state === 'uploading') return `uploading, ${String(Math.round(item.progress * 100))}%`;
  if (item.state === 'failed') return `failed: ${item.error}`;
  return 'attached';
};

/** The mail's files as chips: upload state, name, size, and a remove button. */
export function AttachmentChips({
  items,
  onRemove,
  onRetry,
  disabled = false,
}: AttachmentChipsProps) {
  if (items.length === 0) return null;
  return (
    <ul
      aria-label="Attachments"
      className="flex max-h-32 flex-wrap gap-2 overflow-y-auto px-4 py-2"
    >
      {items.map((item) => {
        const name = item.file.name || 'Untitled file';
        const failed = item.state === 'failed';
        return (
          <li
            key={item.key}
            aria-label={`${name}, ${stateText(item)}`}
            title={failed ? item.error : name}
            className={`relative flex max-w-[16rem] items-center gap-2 overflow-hidden rounded-md border py-1 pl-2 pr-1 text-xs ${
              failed ? 'border-destructive/50 bg-destructive/10' : 'bg-muted/60'
            }`}
          >
            <StateIcon item={item} />
            <Paperclip aria-hidden="true" className="h-3.5 w-3.5 shrink-0 text-muted-foreground" />
            <span className="min-w-0 flex-1">
              <span className="block truncate font-medium">{name}</span>
              {failed ? (
                <span className="block truncate text-destructive dark:text-red-400">
                  {item.error}
                </span>
              ) : (
                <span className="block text-muted-foreground">{formatSize(item.file.size)}</span>
              )}
            </span>
            {failed && (
              <button
                type="button"
                title="Try again"
                aria-label={`Upload ${name} again`}
                disabled={disabled}
                onClick={() => {
                  onRetry(item.key);
                }}
                className="rounded p-1 text-muted-foreground hover:bg-background hover:text-foreground disabled:opacity-40"
              >
                <RotateCw aria-hidden="true" className="h-3.5 w-3.5" />
              </button>
            )}
            <button
              type="button"
              title="Remove"
              aria-label={`Remove ${name}`}
              disabled={disabled}
              onClick={() => {
                onRemove(item.key);
              }}
              className="rounded p-1 text-muted-foreground hover:bg-background hover:text-foreground disabled:opacity-40"
            >
              <X aria-hidden="true" className="h-3.5 w-3.5" />
            </button>
            {item.state === 'uploading' && (
              <span
                aria-hidden="true"
                className="absolute bottom-0 left-0 h-0.5 bg-primary transition-[width]"
                style={{ width: `${String(Math.round(item.progress * 100))}%` }}
              />
            )}
          </li>
        );
      })}
    </ul>
  );
}
