import { X } from 'lucide-react';
import { useEffect, useId, useRef, type ReactNode } from 'react';
import { useClickOutside } from '../../core/workspace/useClickOutside';

interface Props {
  title: ReactNode;
  subtitle?: ReactNode;
  /** Left of the title: an avatar, an icon. */
  leading?: ReactNode;
  onClose: () => void;
  /** While a call runs neither Escape, the close button nor the backdrop closes the dialog. */
  locked?: boolean;
  footer?: ReactNode;
  children: ReactNode;
}

/** A large modal panel with a scrolling body and a fixed header and footer. */
export function WideDialog({
  title,
  subtitle,
  leading,
  onClose,
  locked = false,
  footer,
  children,
}: Props) {
  const panel = useRef<HTMLDivElement>(null);
  const titleId = useId();
  useClickOutside(panel, onClose, !locked);
  useEffect(() => {
    if (locked) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      event.preventDefault();
      onClose();
    };
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('keydown', onKey);
    };
  }, [locked, onClose]);
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4">
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className="flex max-h-[90vh] w-full max-w-2xl flex-col overflow-hidden rounded-lg border bg-card text-card-foreground shadow-lg"
      >
        <div className="flex items-center gap-3 border-b px-6 py-4">
          {leading}
          <div className="min-w-0 flex-1">
            <h2 id={titleId} className="truncate text-lg font-semibold">
              {title}
            </h2>
            {subtitle === undefined ? null : (
              <p className="text-sm text-muted-foreground">{subtitle}</p>
            )}
          </div>
          <button
            type="button"
            title="Close"
            aria-label="Close"
            disabled={locked}
            onClick={onClose}
            className="rounded-md p-1 text-muted-foreground hover:text-foreground disabled:opacity-40"
          >
            <X aria-hidden="true" className="h-4 w-4" />
          </button>
        </div>
        <div className="min-h-0 flex-1 overflow-y-auto px-6 py-4">{children}</div>
        {footer === undefined ? null : (
          <div className="flex flex-col gap-2 border-t px-6 py-3">{footer}</div>
        )}
      </div>
    </div>
  );
}
