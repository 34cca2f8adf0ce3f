import { useRef, useState, type ReactNode } from 'react';
import { useClickOutside } from '../../../../core/workspace/useClickOutside';
import { LINK_REFUSED, linkTarget } from './links';

function Popover({
  label,
  onClose,
  children,
}: {
  label: string;
  onClose: () => void;
  children: ReactNode;
}) {
  const ref = useRef<HTMLDivElement>(null);
  useClickOutside(ref, onClose, true);
  return (
    <div
      ref={ref}
      role="dialog"
      aria-label={label}
      onKeyDown={(event) => {
        if (event.key !== 'Escape') return;
        event.preventDefault();
        event.stopPropagation();
        onClose();
      }}
      className="absolute left-0 top-full z-50 mt-1 rounded-lg border bg-card p-3 text-card-foreground shadow-lg"
    >
      {children}
    </div>
  );
}

interface LinkPopoverProps {
  /** The address of the link at the caret, when there is one. */
  current: string | null;
  onApply: (href: string) => void;
  onRemove: () => void;
  onClose: () => void;
}

/** Asks for a link address, and takes only web and mail addresses. */
export function LinkPopover({ current, onApply, onRemove, onClose }: LinkPopoverProps) {
  const [text, setText] = useState(current ?? '');
  const [error, setError] = useState<string | null>(null);
  const apply = () => {
    const href = linkTarget(text);
    if (href === null) {
      setError(LINK_REFUSED);
      return;
    }
    onApply(href);
  };
  return (
    <Popover label="Insert link" onClose={onClose}>
      <form
        className="flex w-72 flex-col gap-2"
        onSubmit={(event) => {
          event.preventDefault();
          apply();
        }}
      >
        <label className="text-xs font-medium text-muted-foreground" htmlFor="mail-link-url">
          Enter URL:
        </label>
        <input
          id="mail-link-url"
          autoFocus
          value={text}
          placeholder="https://"
          aria-invalid={error !== null || undefined}
          onChange={(event) => {
            setText(event.target.value);
            setError(null);
          }}
          className="rounded-md border bg-background px-2 py-1.5 text-sm outline-none focus:ring-2 focus:ring-ring"
        />
        {error !== null && (
          <p role="alert" className="text-xs text-destructive dark:text-red-400">
            {error}
          </p>
        )}
        <div className="flex justify-end gap-2">
          {current !== null && (
            <button
              type="button"
              onClick={onRemove}
              className="mr-auto rounded-md px-2 py-1 text-xs text-destructive dark:text-red-400 hover:bg-destructive/10"
            >
              Remove link
            </button>
          )}
          <button type="button" onClick={onClose} className="rounded-md border px-2 py-1 text-xs">
            Cancel
          </button>
          <button
            type="submit"
            disabled={text.trim() === ''}
            className="rounded-md bg-primary px-2 py-1 text-xs text-primary-foreground disabled:opacity-50"
          >
            Apply
          </button>
        </div>
      </form>
    </Popover>
  );
}

/** Text colours offered, readable on light and dark pages alike. */
const TEXT_COLOURS = [
  { name: 'Red', value: '#dc2626' },
  { name: 'Orange', value: '#ea580c' },
  { name: 'Amber', value: '#d97706' },
  { name: 'Green', value: '#16a34a' },
  { name: 'Teal', value: '#0d9488' },
  { name: 'Blue', value: '#2563eb' },
  { name: 'Purple', value: '#9333ea' },
  { name: 'Grey', value: '#6b7280' },
] as const;

interface ColourPopoverProps {
  current: string | null;
  onPick: (colour: string | null) => void;
  onClose: () => void;
}

/** The text colour choices, and going back to the default colour. */
export function ColourPopover({ current, onPick, onClose }: ColourPopoverProps) {
  return (
    <Popover label="Text color" onClose={onClose}>
      <div className="grid w-44 grid-cols-4 gap-2">
        {TEXT_COLOURS.map((colour) => (
          <button
            key={colour.value}
            type="button"
            title={colour.name}
            aria-label={colour.name}
            aria-pressed={current?.toLowerCase() === colour.value}
            onClick={() => {
              onPick(colour.value);
            }}
            className="h-7 w-7 rounded-full border-2 border-transparent ring-offset-2 ring-offset-card aria-pressed:ring-2 aria-pressed:ring-ring"
            style={{ backgroundColor: colour.value }}
          />
        ))}
      </div>
      <button
        type="button"
        onClick={() => {
          onPick(null);
        }}
        className="mt-2 w-full rounded-md border px-2 py-1 text-xs hover:bg-accent hover:text-accent-foreground"
      >
        Default colour
      </button>
    </Popover>
  );
}
