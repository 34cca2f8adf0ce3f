export interface CaretInsert {
  value: string;
  /** Where the caret goes: just after the inserted text. */
  caret: number;
}

/** A text area or input, or anything that tells where its selection is. */
interface TextField {
  selectionStart: number | null;
  selectionEnd: number | null;
}

/**
 * The field's text with `insert` put at its caret (replacing a selection); at the end when there
 * is no field or no caret. `currentValue` is the text the composer holds.
 */
export function insertAtCaret(
  field: TextField | null,
  insert: string,
  currentValue: string,
): CaretInsert {
  const length = currentValue.length;
  const start = Math.min(Math.max(field?.selectionStart ?? length, 0), length);
  const end = Math.min(Math.max(field?.selectionEnd ?? start, start), length);
  return {
    value: currentValue.slice(0, start) + insert + currentValue.slice(end),
    caret: start + insert.length,
  };
}

/**
 * Gives the field the focus back with the caret at `caret`, once the composer has drawn the new
 * text (the next frame), so typing goes on right after the inserted emoji.
 */
export function placeCaret(
  field: Pick<HTMLTextAreaElement, 'focus' | 'setSelectionRange'>,
  caret: number,
): void {
  requestAnimationFrame(() => {
    field.focus();
    field.setSelectionRange(caret, caret);
  });
}
