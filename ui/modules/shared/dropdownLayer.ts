import {
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type CSSProperties,
  type RefObject,
} from 'react';

/** Gap between a control and its list. */
const GAP = 4;
const MIN_WIDTH = 180;

/**
 * Where a dropdown's list sits in the layer above the page: 4 px under its control, at least as
 * wide as the control and 180 px. Follows the control while the page scrolls or resizes.
 */
export function useAnchoredLayer(
  anchor: RefObject<HTMLElement | null>,
  open: boolean,
  maxHeight: number,
): CSSProperties {
  const [place, setPlace] = useState({ top: 0, left: 0, width: MIN_WIDTH });
  useLayoutEffect(() => {
    if (!open) return;
    const measure = () => {
      const box = anchor.current?.getBoundingClientRect();
      if (box === undefined) return;
      setPlace({ top: box.bottom + GAP, left: box.left, width: Math.max(MIN_WIDTH, box.width) });
    };
    measure();
    window.addEventListener('resize', measure);
    window.addEventListener('scroll', measure, true);
    return () => {
      window.removeEventListener('resize', measure);
      window.removeEventListener('scroll', measure, true);
    };
  }, [anchor, open]);
  return {
    position: 'fixed',
    top: place.top,
    left: place.left,
    minWidth: place.width,
    maxHeight,
    overflowY: 'auto',
  };
}

/** Calls `onOutside` for a mouse press outside both the control and its list while `active`. */
export function useOutsidePress(
  control: RefObject<HTMLElement | null>,
  list: RefObject<HTMLElement | null>,
  onOutside: () => void,
  active: boolean,
): void {
  const latest = useRef(onOutside);
  useEffect(() => {
    latest.current = onOutside;
  });
  useEffect(() => {
    if (!active) return;
    const onPress = (event: MouseEvent) => {
      const target = event.target;
      if (!(target instanceof Node)) return;
      if (control.current?.contains(target) === true || list.current?.contains(target) === true) {
        return;
      }
      latest.current();
    };
    document.addEventListener('mousedown', onPress);
    return () => {
      document.removeEventListener('mousedown', onPress);
    };
  }, [control, list, active]);
}

/** The entry an arrow, Home or End key moves to among `count` entries; null for other keys. */
export function movedIndex(key: string, current: number, count: number): number | null {
  if (count === 0) return null;
  switch (key) {
    case 'ArrowDown':
      return current < 0 ? 0 : (current + 1) % count;
    case 'ArrowUp':
      return current <= 0 ? count - 1 : current - 1;
    case 'Home':
      return 0;
    case 'End':
      return count - 1;
    default:
      return null;
  }
}

/** Brings a list entry into view (where the platform can scroll). */
export function revealEntry(id: string): void {
  const element = document.getElementById(id);
  if (element !== null && typeof element.scrollIntoView === 'function') {
    element.scrollIntoView({ block: 'nearest' });
  }
}
