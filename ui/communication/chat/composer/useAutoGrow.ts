import { useLayoutEffect, type RefObject } from 'react';

/**
 * Fits a text field's height to its text; its CSS `max-height` caps the growth, after which the
 * field scrolls.
 */
export function useAutoGrow(field: RefObject<HTMLTextAreaElement | null>, text: string): void {
  useLayoutEffect(() => {
    const element = field.current;
    if (element === null) return;
    element.style.setProperty('height', 'auto');
    element.style.setProperty('height', `${element.scrollHeight}px`);
  }, [field, text]);
}
