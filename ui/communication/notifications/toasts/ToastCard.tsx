import { X } from 'lucide-react';
import { useEffect, useRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';

const STACK_ID = 'velmora-toast-stack';

/** The one column at the top right that every toast of the window stacks in. */
function toastStack(): HTMLElement {
  const held = document.getElementById(STACK_ID);
  if (held !== null) return held;
  const stack = document.createElement('div');
  stack.id = STACK_ID;
  stack.className = 'pointer-events-none fixed right-4 top-4 z-[60] flex w-80 flex-col gap-2';
  document.body.appendChild(stack);
  return stack;
}

export function ToastPortal({ children }: { children: ReactNode }) {
  return createPortal(children, toastStack());
}

interface Props {
  label: string;
  /** The card goes by itself after this long; its bar shrinks meanwhile. */
  lifetimeMs: number;
  onClose: () => void;
  /** Colour of the shrinking bar. */
  barClass: string;
  children: ReactNode;
}

/** A card that closes itself after its lifetime, with a close button and a shrinking bar. */
export function ToastCard({ label, lifetimeMs, onClose, barClass, children }: Props) {
  const bar = useRef<HTMLDivElement>(null);
  const close = useRef(onClose);
  useEffect(() => {
    close.current = onClose;
  });
  useEffect(() => {
    const timer = setTimeout(() => {
      close.current();
    }, lifetimeMs);
    const animation =
      typeof bar.current?.animate === 'function'
        ? bar.current.animate([{ transform: 'scaleX(1)' }, { transform: 'scaleX(0)' }], {
            duration: lifetimeMs,
            easing: 'linear',
            fill: 'forwards',
          })
        : null;
    return () => {
      clearTimeout(timer);
      animation?.cancel();
    };
  }, [lifetimeMs]);
  return (
    <div
      role="status"
      aria-label={label}
      className="pointer-events-auto relative overflow-hidden rounded-lg border bg-card text-card-foreground shadow-lg"
    >
      <button
        type="button"
        title="Close"
        aria-label="Close"
        onClick={onClose}
        className="absolute right-2 top-2 rounded-md p-1 text-muted-foreground hover:bg-muted hover:text-foreground"
      >
        <X aria-hidden="true" className="h-4 w-4" />
      </button>
      <div className="p-4 pr-9">{children}</div>
      <div className="h-1 w-full bg-muted">
        <div
          ref={bar}
          data-testid="toast-bar"
          className={`h-full w-full origin-left ${barClass}`}
        />
      </div>
    </div>
  );
}
