import './mailEditor.css';
import { Color } from '@tiptap/extension-color';
import { Placeholder } from '@tiptap/extension-placeholder';
import { TextAlign } from '@tiptap/extension-text-align';
import { TextStyle } from '@tiptap/extension-text-style';
import { useEditor, useEditorState, type Editor } from '@tiptap/react';
import { StarterKit } from '@tiptap/starter-kit';
import { isAllowedLink } from './links';

/** The extensions of the mail editor: the usual marks and blocks, links, alignment and colour. */
export const mailEditorExtensions = [
  StarterKit.configure({
    code: false,
    codeBlock: false,
    link: {
      openOnClick: false,
      autolink: true,
      defaultProtocol: 'https',
      isAllowedUri: (url) => isAllowedLink(url),
      HTMLAttributes: { rel: 'noopener noreferrer nofollow', target: '_blank' },
    },
  }),
  TextStyle,
  Color,
  TextAlign.configure({ types: ['heading', 'paragraph'], alignments: ['left', 'center'] }),
  Placeholder.configure({ placeholder: 'Write your message...' }),
];

export type BlockKind = 'paragraph' | 1 | 2 | 3;

/** What the formatting bar shows as active where the caret is. */
export interface FormatState {
  bold: boolean;
  italic: boolean;
  underline: boolean;
  strike: boolean;
  block: BlockKind;
  bulletList: boolean;
  orderedList: boolean;
  alignCenter: boolean;
  alignLeft: boolean;
  link: boolean;
  blockquote: boolean;
  color: string | null;
}

export function formatStateOf(editor: Editor): FormatState {
  const heading = ([1, 2, 3] as const).find((level) => editor.isActive('heading', { level }));
  const alignCenter = editor.isActive({ textAlign: 'center' });
  const color = (editor.getAttributes('textStyle') as { color?: unknown }).color;
  return {
    bold: editor.isActive('bold'),
    italic: editor.isActive('italic'),
    underline: editor.isActive('underline'),
    strike: editor.isActive('strike'),
    block: heading ?? 'paragraph',
    bulletList: editor.isActive('bulletList'),
    orderedList: editor.isActive('orderedList'),
    alignCenter,
    alignLeft: !alignCenter,
    link: editor.isActive('link'),
    blockquote: editor.isActive('blockquote'),
    color: typeof color === 'string' && color !== '' ? color : null,
  };
}

/** The mail body editor; `onChange` hears of every edit. */
export function useMailEditor(onChange?: () => void): Editor | null {
  return useEditor({
    extensions: mailEditorExtensions,
    content: '',
    immediatelyRender: true,
    editorProps: {
      attributes: {
        'aria-label': 'Message body',
        'aria-multiline': 'true',
        role: 'textbox',
        class: 'mail-editor min-h-[12rem] px-4 py-3 text-sm leading-relaxed outline-none',
      },
    },
    onUpdate: () => onChange?.(),
  });
}

/** The active formatting, read again after every change of the editor. */
export function useFormatState(editor: Editor | null): FormatState | null {
  return useEditorState({
    editor,
    selector: ({ editor: current }) => (current === null ? null : formatStateOf(current)),
  });
}
