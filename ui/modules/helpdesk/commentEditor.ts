import { Placeholder } from '@tiptap/extension-placeholder';
import { useEditor, type Editor } from '@tiptap/react';
import { StarterKit } from '@tiptap/starter-kit';
import { isSafeLink } from './richText';

/** The comment editor: marks, lists, links (web and mail only), code blocks and quotes. */
export function useCommentEditor(onChange: () => void): Editor | null {
  return useEditor({
    extensions: [
      StarterKit.configure({
        heading: false,
        horizontalRule: false,
        strike: false,
        code: false,
        link: {
          openOnClick: false,
          autolink: true,
          defaultProtocol: 'https',
          isAllowedUri: (url) => isSafeLink(url),
          HTMLAttributes: { rel: 'noopener noreferrer', target: '_blank' },
        },
      }),
      Placeholder.configure({ placeholder: 'Write a comment...' }),
    ],
    content: '',
    immediatelyRender: true,
    editorProps: {
      attributes: {
        'aria-label': 'Comment',
        role: 'textbox',
        'aria-multiline': 'true',
        class: 'prose prose-sm min-h-[5rem] max-w-none px-3 py-2 text-sm outline-none',
      },
    },
    onUpdate: onChange,
  });
}
