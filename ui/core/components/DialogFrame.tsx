import { X } from 'lucide-react';
import { useEffect, useId, useRef, type ReactNode } from 'react';
import { useClickOutside } from '../workspace/useClickOutside';

interface DialogFrameProps {
  title: string;
  onClose: () => void;
  children: ReactNode;
  /** Closes the dialog on a press outside its panel. */
  closeOnOutsideClick?: boolean;
  /** The panel's widest, as a Tailwind class; "max-w-md" unless given. */
  width?: string;
}

/** A modal panel over a dimmed page, with its title and a close button; Escape closes it too. */
export function DialogFrame({
  title,
  onClose,
  children,
  closeOnOutsideClick = false,
  width = 'max-w-md',
}: DialogFrameProps) {
  const panel = useRef<HTMLDivElement>(null);
  const titleId = useId();
  useClickOutside(panel, onClose, closeOnOutsideClick);
  useEffect(() => {
    // Focus moves into the dialog (unless a field of it took it already), so that keys such as
    // Escape reach it, and goes back where it was when the dialog closes.
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const element = panel.current;
    if (element !== null && !element.contains(document.activeElement)) {
      element.focus({ preventScroll: true });
    }
    return () => {
      if (previous?.isConnected === true) previous.focus({ preventScroll: true });
    };
  }, []);
  return (
    <div
      className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4"
      onKeyDown={(event) => {
        if (event.key !== 'Escape' || event.defaultPrevented) return;
        // An open menu takes Escape for itself.
        if (document.querySelector('[role="menu"]') !== null) return;
        event.preventDefault();
        event.stopPropagation();
        onClose();
      }}
    >
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
        className={`flex w-full outline-none ${width} flex-col gap-4 rounded-lg border bg-card p-6 text-card-foreground shadow-lg`}
      >
        <div className="flex items-center justify-between">
          <h2 id={titleId} className="text-lg font-semibold">
            {title}
          </h2>
          <button
            type="button"
            title="Close"
            onClick={onClose}
            className="rounded-md p-1 text-muted-foreground hover:text-foreground"
          >
            <X aria-hidden="true" className="h-4 w-4" />
          </button>
        </div>
        {children}
      </div>
    </div>
  );
}
