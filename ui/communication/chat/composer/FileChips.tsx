import {
  File as FileIcon,
  FileArchive,
  FileAudio,
  FileText,
  FileVideo,
  X,
  type LucideIcon,
} from 'lucide-react';
import { formatSize } from '../../display';
import type { ComposerFile } from './fileQueue';

function iconFor(file: File): LucideIcon {
  const type = file.type;
  if (type.startsWith('video/')) return FileVideo;
  if (type.startsWith('audio/')) return FileAudio;
  if (type.startsWith('text/') || type === 'application/pdf') return FileText;
  if (/zip|compressed|tar|rar|7z/.test(type)) return FileArchive;
  return FileIcon;
}

interface FileChipsProps {
  items: ComposerFile[];
  onRemove: (item: ComposerFile) => void;
  /** False while a send is under way: the files in it cannot be taken back. */
  removable: boolean;
}

/** The queued files as chips: picture or type icon, name, size, upload progress. */
export function FileChips({ items, onRemove, removable }: FileChipsProps) {
  if (items.length === 0) return null;
  return (
    <ul aria-label="Files to send" className="flex max-h-36 flex-wrap gap-2 overflow-y-auto">
      {items.map((item) => {
        const Icon = iconFor(item.file);
        const name = item.file.name || 'Untitled file';
        const percent = item.progress === null ? null : Math.round(item.progress * 100);
        return (
          <li
            key={item.key}
            className="flex w-56 max-w-full items-center gap-2 rounded-lg border bg-muted/60 p-1.5 pr-1 text-foreground"
          >
            {item.preview !== null ? (
              <img
                src={item.preview}
                alt=""
                className="h-10 w-10 shrink-0 rounded-md bg-muted object-cover"
              />
            ) : (
              <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-md bg-background text-muted-foreground">
                <Icon aria-hidden="true" className="h-5 w-5" />
              </span>
            )}
            <div className="min-w-0 flex-1">
              <p className="truncate text-xs font-medium" title={name}>
                {name}
              </p>
              <p className="text-[11px] text-muted-foreground">{formatSize(item.file.size)}</p>
              {percent !== null && (
                <div
                  role="progressbar"
                  aria-label={`Uploading ${name}`}
                  aria-valuemin={0}
                  aria-valuemax={100}
                  aria-valuenow={percent}
                  className="mt-1 h-1 overflow-hidden rounded-full bg-border"
                >
                  <div
                    className="h-full rounded-full bg-primary transition-[width] duration-150"
                    style={{ width: `${percent}%` }}
                  />
                </div>
              )}
            </div>
            <button
              type="button"
              title="Remove"
              aria-label={`Remove ${name}`}
              disabled={!removable}
              onClick={() => {
                onRemove(item);
              }}
              className="self-start rounded-md p-1 text-muted-foreground hover:bg-background hover:text-foreground disabled:pointer-events-none disabled:opacity-40"
            >
              <X aria-hidden="true" className="h-3.5 w-3.5" />
            </button>
          </li>
        );
      })}
    </ul>
  );
}
