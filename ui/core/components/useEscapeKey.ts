import { useEffect } from 'react';

/**
 * Calls `onEscape` when Escape is pressed anywhere in the window, before any other handler, and
 * keeps the key from them: for full-window views that sit above everything else.
 */
export function useEscapeKey(onEscape: () => void): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      onEscape();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => {
      window.removeEventListener('keydown', onKeyDown, true);
    };
  }, [onEscape]);
}
