import type { LucideIcon } from 'lucide-react';
import { useLayoutEffect, useRef, type ReactNode } from 'react';
import { useClickOutside } from '../workspace/useClickOutside';

interface Props {
  open: boolean;
  onClose: () => void;
  /** The button that opens it. */
  trigger: ReactNode;
  label: string;
  children: ReactNode;
}

/**
 * A panel under its button (above it when the window has no room below but has room above); a
 * press outside or Escape closes it (Escape goes no further, so the dialog around it stays open).
 */
export function Popover({ open, onClose, trigger, label, children }: Props) {
  const box = useRef<HTMLDivElement>(null);
  const panel = useRef<HTMLDivElement>(null);
  useClickOutside(box, onClose, open);
  useLayoutEffect(() => {
    const shown = panel.current;
    const button = box.current?.getBoundingClientRect();
    if (!open || shown === null || button === undefined) return;
    const roomBelow = window.innerHeight - button.bottom;
    if (shown.getBoundingClientRect().height > roomBelow && button.top > roomBelow) {
      shown.dataset.above = '';
    }
  }, [open]);
  return (
    <div ref={box} className="relative">
      {trigger}
      {open ? (
        <div
          ref={panel}
          role="dialog"
          aria-label={label}
          onKeyDown={(event) => {
            if (event.key !== 'Escape') return;
            event.preventDefault();
            event.stopPropagation();
            onClose();
          }}
          className="absolute left-0 z-20 mt-1 rounded-lg border bg-card p-3 text-card-foreground shadow-lg data-[above]:bottom-full data-[above]:mb-1 data-[above]:mt-0"
        >
          {children}
        </div>
      ) : null}
    </div>
  );
}

const pickerButtonClass =
  'flex w-full items-center gap-2 rounded-md border bg-background px-3 py-2 text-left text-sm ' +
  'outline-none focus:border-primary focus:ring-2 focus:ring-ring';

/** The field-like button that opens a picker: an icon, then the chosen value or a prompt. */
export function PickerButton({
  id,
  open,
  onToggle,
  icon: Icon,
  text,
  placeholder,
}: {
  id?: string;
  open: boolean;
  onToggle: () => void;
  icon: LucideIcon;
  /** The chosen value as shown; empty while nothing is chosen. */
  text: string;
  placeholder: string;
}) {
  return (
    <button
      id={id}
      type="button"
      aria-haspopup="dialog"
      aria-expanded={open}
      onClick={onToggle}
      className={pickerButtonClass}
    >
      <Icon className="h-4 w-4 text-muted-foreground" aria-hidden />
      <span className={text === '' ? 'text-muted-foreground' : ''}>
        {text === '' ? placeholder : text}
      </span>
    </button>
  );
}
