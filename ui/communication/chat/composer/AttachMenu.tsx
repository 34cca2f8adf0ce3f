import { Contact, File as FileIcon, Image, MapPin, Paperclip, type LucideIcon } from 'lucide-react';
import { useCallback, useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useClickOutside } from '../../../core/workspace/useClickOutside';

interface AttachMenuProps {
  onFiles: (files: File[]) => void;
  /** Offers "Contact" when given. */
  onContact?: () => void;
  /** Offers "Location" when given. */
  onLocation?: () => void;
  disabled?: boolean;
}

type EntryId = 'file' | 'media' | 'contact' | 'location';

interface Entry {
  id: EntryId;
  label: string;
  detail: string;
  icon: LucideIcon;
  tint: string;
}

const FILE_ENTRIES: Entry[] = [
  {
    id: 'file',
    label: 'File',
    detail: 'Any document or file',
    icon: FileIcon,
    tint: 'bg-sky-500/15 text-sky-600 dark:text-sky-400',
  },
  {
    id: 'media',
    label: 'Photos & Videos',
    detail: 'Images and video files',
    icon: Image,
    tint: 'bg-violet-500/15 text-violet-600 dark:text-violet-400',
  },
];

const CONTACT_ENTRY: Entry = {
  id: 'contact',
  label: 'Contact',
  detail: 'Share a contact',
  icon: Contact,
  tint: 'bg-amber-500/15 text-amber-600 dark:text-amber-400',
};

const LOCATION_ENTRY: Entry = {
  id: 'location',
  label: 'Location',
  detail: 'Share your location',
  icon: MapPin,
  tint: 'bg-emerald-500/15 text-emerald-600 dark:text-emerald-400',
};

const ITEM_SELECTOR = '[role="menuitem"]';

/** The paperclip button and its menu: files, photos and videos, and what else the place allows. */
export function AttachMenu({ onFiles, onContact, onLocation, disabled = false }: AttachMenuProps) {
  const [open, setOpen] = useState(false);
  const wrapper = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);
  const anyFile = useRef<HTMLInputElement>(null);
  const media = useRef<HTMLInputElement>(null);
  const close = useCallback(() => {
    setOpen(false);
  }, []);
  useClickOutside(wrapper, close, open);

  useEffect(() => {
    if (open) menu.current?.querySelector<HTMLElement>(ITEM_SELECTOR)?.focus();
  }, [open]);

  const entries = [
    ...FILE_ENTRIES,
    ...(onContact ? [CONTACT_ENTRY] : []),
    ...(onLocation ? [LOCATION_ENTRY] : []),
  ];

  const run = (id: EntryId) => {
    close();
    if (id === 'file') anyFile.current?.click();
    else if (id === 'media') media.current?.click();
    else if (id === 'contact') onContact?.();
    else onLocation?.();
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (!open) return;
    if (event.key === 'Escape') {
      event.preventDefault();
      close();
      button.current?.focus();
      return;
    }
    if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
    const items = Array.from(menu.current?.querySelectorAll<HTMLElement>(ITEM_SELECTOR) ?? []);
    if (items.length === 0) return;
    event.preventDefault();
    const at = items.findIndex((item) => item === document.activeElement);
    const step = event.key === 'ArrowDown' ? 1 : -1;
    items[(at + step + items.length) % items.length]?.focus();
  };

  const picked = (input: HTMLInputElement) => {
    const files = Array.from(input.files ?? []);
    // Cleared so that choosing the same file again is a change too.
    input.value = '';
    if (files.length > 0) onFiles(files);
  };

  return (
    <div ref={wrapper} className="relative" onKeyDown={onKeyDown}>
      <button
        ref={button}
        type="button"
        title="Attach"
        aria-label="Attach"
        aria-haspopup="menu"
        aria-expanded={open}
        disabled={disabled}
        onClick={() => {
          setOpen((was) => !was);
        }}
        className={`flex h-9 w-9 items-center justify-center rounded-full text-muted-foreground transition-colors hover:bg-muted hover:text-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring disabled:pointer-events-none disabled:opacity-50 ${open ? 'bg-muted text-foreground' : ''}`}
      >
        <Paperclip aria-hidden="true" className="h-5 w-5" />
      </button>
      {open && (
        <div
          ref={menu}
          role="menu"
          aria-label="Attach"
          className="absolute bottom-full left-0 z-30 mb-2 w-64 rounded-lg border bg-card p-1 text-card-foreground shadow-lg"
        >
          {entries.map((entry) => (
            <button
              key={entry.label}
              type="button"
              role="menuitem"
              onClick={() => {
                run(entry.id);
              }}
              className="flex w-full items-center gap-3 rounded-md px-2 py-2 text-left transition-colors hover:bg-accent hover:text-accent-foreground focus-visible:bg-accent focus-visible:outline-none"
            >
              <span
                className={`flex h-8 w-8 shrink-0 items-center justify-center rounded-full ${entry.tint}`}
              >
                <entry.icon aria-hidden="true" className="h-4 w-4" />
              </span>
              <span className="min-w-0">
                <span className="block text-sm font-medium">{entry.label}</span>
                <span className="block truncate text-xs text-muted-foreground">{entry.detail}</span>
              </span>
            </button>
          ))}
        </div>
      )}
      <input
        ref={anyFile}
        type="file"
        multiple
        hidden
        aria-label="Choose files"
        onChange={(event) => {
          picked(event.currentTarget);
        }}
      />
      <input
        ref={media}
        type="file"
        multiple
        hidden
        accept="image/*,video/*"
        aria-label="Choose photos or videos"
        onChange={(event) => {
          picked(event.currentTarget);
        }}
      />
    </div>
  );
}
