import { useEffect, type RefObject } from 'react';

/** Calls `onOutside` for a pointer press outside the element while `active`. */
export function useClickOutside(
  ref: RefObject<HTMLElement | null>,
  onOutside: () => void,
  active: boolean,
): void {
  useEffect(() => {
    if (!active) return;
    const onPointerDown = (event: MouseEvent) => {
      const element = ref.current;
      if (element !== null && event.target instanceof Node && !element.contains(event.target)) {
        onOutside();
      }
    };
    document.addEventListener('mousedown', onPointerDown);
    return () => {
      document.removeEventListener('mousedown', onPointerDown);
    };
  }, [ref, onOutside, active]);
}
