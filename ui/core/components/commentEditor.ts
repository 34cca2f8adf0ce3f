import { Placeholder } from '@tiptap/extension-placeholder';
import { useEditor, type Editor } from '@tiptap/react';
import { StarterKit } from '@tiptap/starter-kit';
import { isSafeLink } from './richText';

/**
 * The comment editor: marks, lists, links (web and mail only, unless `links` is false), code
 * blocks and quotes.
 */
export function useCommentEditor(
  onChange: () => void,
  options: { links?: boolean; placeholder?: string; label?: string } = {},
): Editor | null {
  const links = options.links ?? true;
  return useEditor({
    extensions: [
      StarterKit.configure({
        heading: false,
        horizontalRule: false,
        strike: false,
        code: false,
        link: links
          ? {
              openOnClick: false,
              autolink: true,
              defaultProtocol: 'https',
              isAllowedUri: (url) => isSafeLink(url),
              HTMLAttributes: { rel: 'noopener noreferrer', target: '_blank' },
            }
          : false,
      }),
      Placeholder.configure({ placeholder: options.placeholder ?? 'Write a comment...' }),
    ],
    content: '',
    immediatelyRender: true,
    editorProps: {
      attributes: {
        'aria-label': options.label ?? 'Comment',
        role: 'textbox',
        'aria-multiline': 'true',
        class: 'prose prose-sm min-h-[5rem] max-w-none px-3 py-2 text-sm outline-none',
      },
    },
    onUpdate: onChange,
  });
}
