import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';

interface Props {
  /** Where the menu wants its top-left corner, in window coordinates. */
  x: number;
  y: number;
  onClose: () => void;
  label: string;
  children: ReactNode;
}

const MARGIN = 8;

/**
 * A menu floating above everything at a point, moved back inside the window when it would stick
 * out; a press outside it or Escape closes it.
 */
export function FloatingMenu({ x, y, onClose, label, children }: Props) {
  const ref = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState({ left: x, top: y, ready: false });

  useLayoutEffect(() => {
    const box = ref.current?.getBoundingClientRect();
    if (!box) return;
    const left = Math.max(MARGIN, Math.min(x, window.innerWidth - box.width - MARGIN));
    const top = Math.max(MARGIN, Math.min(y, window.innerHeight - box.height - MARGIN));
    setPlace({ left, top, ready: true });
  }, [x, y]);

  useEffect(() => {
    const onPress = (event: MouseEvent) => {
      if (ref.current && !ref.current.contains(event.target as Node)) onClose();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    document.addEventListener('mousedown', onPress);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPress);
      document.removeEventListener('keydown', onKey);
    };
  }, [onClose]);

  return createPortal(
    <div
      ref={ref}
      role="menu"
      aria-label={label}
      style={{ left: place.left, top: place.top, visibility: place.ready ? 'visible' : 'hidden' }}
      className="fixed z-50 min-w-[12rem] overflow-hidden rounded-lg border bg-card py-1 text-sm text-card-foreground shadow-lg"
    >
      {children}
    </div>,
    document.body,
  );
}

interface ItemProps {
  icon?: ReactNode;
  onSelect: () => void;
  disabled?: boolean;
  danger?: boolean;
  hint?: string;
  children: ReactNode;
}

export function MenuItem({ icon, onSelect, disabled, danger, hint, children }: ItemProps) {
  return (
    <button
      type="button"
      role="menuitem"
      disabled={disabled}
      title={hint}
      onClick={onSelect}
      className={`flex w-full items-center gap-2.5 px-3 py-1.5 text-left disabled:cursor-not-allowed disabled:opacity-50 ${
        danger ? 'text-red-600 hover:bg-red-500/10 dark:text-red-400' : 'hover:bg-muted'
      }`}
    >
      {icon === undefined ? null : (
        <span className="flex h-4 w-4 items-center justify-center">{icon}</span>
      )}
      <span className="flex-1">{children}</span>
    </button>
  );
}
