import { describe, expect, it, vi } from 'vitest';
import { insertAtCaret, placeCaret } from './insertAtCaret';

const field = (start: number | null, end: number | null = start) => ({
  selectionStart: start,
  selectionEnd: end,
});

describe('insertAtCaret', () => {
  it.each([
    ['at the caret', field(5), 'Hello world', 'Hello😀 world', 7],
    ['at the start', field(0), 'Hi', '😀Hi', 2],
    ['in place of a selection', field(6, 11), 'Hello world', 'Hello 😀', 8],
    ['at the end without a field', null, 'Hi', 'Hi😀', 4],
    ['at the end without a caret', field(null), 'Hi', 'Hi😀', 4],
    ['within the text when the caret is past it', field(40), 'Hi', 'Hi😀', 4],
    ['into empty text', field(0), '', '😀', 2],
  ])('inserts %s', (_, textField, value, expected, caret) => {
    expect(insertAtCaret(textField, '😀', value)).toEqual({ value: expected, caret });
  });

  it('works with a real text area, and gives it the focus back after the emoji', () => {
    const textarea = document.createElement('textarea');
    document.body.appendChild(textarea);
    textarea.value = 'ab';
    textarea.setSelectionRange(1, 1);
    const result = insertAtCaret(textarea, '👍🏽', textarea.value);
    expect(result).toEqual({ value: 'a👍🏽b', caret: 5 });

    vi.spyOn(window, 'requestAnimationFrame').mockImplementation((callback) => {
      callback(0);
      return 0;
    });
    textarea.value = result.value;
    textarea.blur();
    placeCaret(textarea, result.caret);
    expect(document.activeElement).toBe(textarea);
    expect([textarea.selectionStart, textarea.selectionEnd]).toEqual([5, 5]);
    textarea.remove();
  });
});
