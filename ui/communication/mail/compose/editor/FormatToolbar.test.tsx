import type { Editor } from '@tiptap/react';
import { EditorContent } from '@tiptap/react';
import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useEffect } from 'react';
import { beforeAll, describe, expect, it } from 'vitest';
import { FormatToolbar } from './FormatToolbar';
import { useMailEditor } from './useMailEditor';

let editor: Editor | null = null;

beforeAll(() => {
  // jsdom lays nothing out; the editor asks where the caret is when it scrolls to it.
  Range.prototype.getClientRects = () => [] as unknown as DOMRectList;
  Range.prototype.getBoundingClientRect = () => new DOMRect();
});

function Harness({ onEditor }: { onEditor: (editor: Editor | null) => void }) {
  const current = useMailEditor();
  useEffect(() => {
    onEditor(current);
  }, [current, onEditor]);
  return (
    <div>
      <FormatToolbar editor={current} />
      <EditorContent editor={current} />
    </div>
  );
}

const CONTENT =
  '<p>plain <strong>bold</strong> <em>it</em> <u>under</u> <a href="https://x.io">link</a></p>' +
  '<h2>Title</h2><ul><li><p>item</p></li></ul><blockquote><p>quoted</p></blockquote>' +
  '<p style="text-align: center"><span style="color: #dc2626">red</span></p>';

function setup() {
  render(
    <Harness
      onEditor={(current) => {
        editor = current;
      }}
    />,
  );
  act(() => {
    editor?.commands.setContent(CONTENT);
  });
  return userEvent.setup();
}

/** Puts the caret inside the first occurrence of the word. */
function caretIn(word: string) {
  const current = editor;
  if (current === null) throw new Error('no editor');
  let at = -1;
  current.state.doc.descendants((node, pos) => {
    if (at === -1 && node.isText && node.text?.includes(word) === true) {
      at = pos + (node.text.indexOf(word) + 1);
    }
  });
  act(() => {
    current.commands.setTextSelection(at);
  });
}

const pressed = () =>
  screen
    .getAllByRole('button')
    .filter((button) => button.getAttribute('aria-pressed') === 'true')
    .map((button) => button.getAttribute('aria-label'));

describe('FormatToolbar', () => {
  it.each([
    ['plain', ['Align left'], 'paragraph'],
    ['bold', ['Bold (Ctrl+B)', 'Align left'], 'paragraph'],
    ['it', ['Italic (Ctrl+I)', 'Align left'], 'paragraph'],
    ['under', ['Underline (Ctrl+U)', 'Align left'], 'paragraph'],
    ['link', ['Align left', 'Insert link'], 'paragraph'],
    ['Title', ['Align left'], '2'],
    ['item', ['Bullet list', 'Align left'], 'paragraph'],
    ['quoted', ['Align left', 'Blockquote'], 'paragraph'],
    ['red', ['Align center', 'Text color'], 'paragraph'],
  ])('with the caret in %j lights %j', (word, buttons, block) => {
    setup();
    caretIn(word);
    expect(pressed()).toEqual(buttons);
    expect(screen.getByRole('combobox', { name: 'Text style' })).toHaveValue(block);
  });

  it('turns bold on and off, and follows the caret into a heading it makes', async () => {
    const user = setup();
    caretIn('plain');
    await user.click(screen.getByRole('button', { name: 'Bold (Ctrl+B)' }));
    expect(screen.getByRole('button', { name: 'Bold (Ctrl+B)' })).toHaveAttribute(
      'aria-pressed',
      'true',
    );
    await user.click(screen.getByRole('button', { name: 'Bold (Ctrl+B)' }));
    expect(screen.getByRole('button', { name: 'Bold (Ctrl+B)' })).toHaveAttribute(
      'aria-pressed',
      'false',
    );
    await user.selectOptions(screen.getByRole('combobox', { name: 'Text style' }), 'Heading 1');
    expect(editor?.isActive('heading', { level: 1 })).toBe(true);
    expect(screen.getByRole('combobox', { name: 'Text style' })).toHaveValue('1');
  });

  it('takes only web and mail links', async () => {
    const user = setup();
    caretIn('plain');
    act(() => {
      editor?.commands.setTextSelection({ from: 1, to: 6 });
    });
    await user.click(screen.getByRole('button', { name: 'Insert link' }));
    const field = screen.getByLabelText('Enter URL:');
    await user.type(field, 'javascript:alert(1){Enter}');
    expect(screen.getByRole('alert')).toHaveTextContent('Only http, https and mailto links');
    expect(editor?.getHTML()).not.toContain('javascript:');
    await user.clear(field);
    await user.type(field, 'example.com{Enter}');
    expect(editor?.getHTML()).toContain(
      '<a target="_blank" rel="noopener noreferrer nofollow" href="https://example.com">plain</a>',
    );
  });

  it('clears formatting at the caret', async () => {
    const user = setup();
    caretIn('Title');
    await user.click(screen.getByRole('button', { name: 'Clear formatting' }));
    expect(screen.getByRole('combobox', { name: 'Text style' })).toHaveValue('paragraph');
  });
});
