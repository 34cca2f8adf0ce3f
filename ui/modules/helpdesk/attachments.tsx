import { Paperclip, X } from 'lucide-react';
import { useRef, type MouseEvent } from 'react';
import { api as windowApi } from '../../core/api/client';
import { offerBrowserDownload } from '../../core/host/browserDownload';
import { fileSize } from './format';
import type { TicketAttachment } from './types';
import type { AttachmentState } from './useAttachments';

/** "Attach" and the files chosen so far, each removable. */
export function AttachmentPicker({ state }: { state: AttachmentState }) {
  const input = useRef<HTMLInputElement>(null);
  const chip = 'inline-flex items-center gap-1 rounded border px-2 py-0.5 text-xs';
  return (
    <div className="flex flex-wrap items-center gap-2">
      <button
        type="button"
        className="inline-flex items-center gap-1 rounded-md border px-2 py-1 text-sm hover:bg-muted"
        onClick={() => input.current?.click()}
      >
        <Paperclip className="h-4 w-4" aria-hidden />
        Attach
      </button>
      <input
        ref={input}
        type="file"
        multiple
        hidden
        data-testid="attach-input"
        onChange={(event) => {
          state.add(Array.from(event.target.files ?? []));
          event.target.value = '';
        }}
      />
      {state.stored.map((entry) => (
        <span key={entry.id} className={chip}>
          {entry.file_name}
          <button
            type="button"
            aria-label={`Remove ${entry.file_name}`}
            onClick={() => {
              state.removeStored(entry.id);
            }}
          >
            <X className="h-3 w-3" aria-hidden />
          </button>
        </span>
      ))}
      {state.files.map((file, index) => (
        <span key={`${file.name}-${String(index)}`} className={chip}>
          {`${file.name} (${fileSize(file.size)})`}
          <button
            type="button"
            aria-label={`Remove ${file.name}`}
            onClick={() => {
              state.removeFile(index);
            }}
          >
            <X className="h-3 w-3" aria-hidden />
          </button>
        </span>
      ))}
      {state.error !== null && (
        <p role="alert" className="w-full text-sm text-red-600">
          {state.error}
        </p>
      )}
    </div>
  );
}

/**
 * Saves a stored file: media-service files need the bearer header, so they are fetched and
 * handed to the browser as a local file; a failure is logged and the link is left as it was.
 */
function download(event: MouseEvent<HTMLAnchorElement>, item: TicketAttachment) {
  if (!windowApi.isMediaUrl(item.url)) return;
  event.preventDefault();
  windowApi
    .fetchImage(item.url)
    .then((blob) => {
      offerBrowserDownload(blob, item.file_name);
    })
    .catch((error: unknown) => {
      console.error('[Helpdesk] Download failed:', item.file_name, error);
    });
}

/** Stored attachments as download links with their sizes. */
export function AttachmentLinks({
  items,
}: {
  items: readonly TicketAttachment[] | null | undefined;
}) {
  if (!items || items.length === 0) return null;
  return (
    <ul className="flex flex-wrap gap-2">
      {items.map((item) => (
        <li key={item.id}>
          <a
            href={item.url}
            target="_blank"
            rel="noopener noreferrer"
            onClick={(event) => {
              download(event, item);
            }}
            className="inline-flex items-center gap-1 rounded border px-2 py-1 text-xs hover:bg-muted"
          >
            <Paperclip className="h-3 w-3" aria-hidden />
            {`${item.file_name} · ${fileSize(item.file_size)}`}
          </a>
        </li>
      ))}
    </ul>
  );
}
