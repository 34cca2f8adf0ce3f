import { useEditorState, type Editor } from '@tiptap/react';
import {
  Bold,
  Code,
  Italic,
  Link,
  List,
  ListOrdered,
  Quote,
  RemoveFormatting,
  Underline,
} from 'lucide-react';
import type { ReactNode } from 'react';
import { isSafeLink } from './richText';

function ToolButton(props: {
  label: string;
  active?: boolean;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      title={props.label}
      aria-label={props.label}
      aria-pressed={props.active ?? false}
      className={`rounded p-1 hover:bg-muted ${props.active === true ? 'bg-muted' : ''}`}
      onMouseDown={(event) => {
        event.preventDefault();
      }}
      onClick={props.onClick}
    >
      {props.children}
    </button>
  );
}

/** Asks for a link address; refuses anything but web and mail addresses. */
function insertLink(editor: Editor) {
  const typed = window.prompt('Enter URL:');
  if (typed === null) return;
  const address = typed.trim();
  if (address === '') {
    editor.chain().focus().unsetLink().run();
    return;
  }
  const href = /^[a-z][a-z\d+.-]*:/i.test(address) ? address : `https://${address}`;
  if (!isSafeLink(href)) {
    window.alert('Only http, https and mailto links can be inserted.');
    return;
  }
  editor.chain().focus().extendMarkRange('link').setLink({ href }).run();
}

/** The formatting bar above the comment editor (without the link button when `links` is false). */
export function CommentToolbar({ editor, links = true }: { editor: Editor; links?: boolean }) {
  const state = useEditorState({
    editor,
    selector: ({ editor: current }) => ({
      bold: current.isActive('bold'),
      italic: current.isActive('italic'),
      underline: current.isActive('underline'),
      bullet: current.isActive('bulletList'),
      ordered: current.isActive('orderedList'),
      code: current.isActive('codeBlock'),
      quote: current.isActive('blockquote'),
      link: current.isActive('link'),
    }),
  });
  const icon = 'h-4 w-4';
  const chain = () => editor.chain().focus();
  return (
    <div className="flex flex-wrap gap-1 border-b px-2 py-1" role="toolbar" aria-label="Formatting">
      <ToolButton label="Bold" active={state.bold} onClick={() => chain().toggleBold().run()}>
        <Bold className={icon} aria-hidden />
      </ToolButton>
      <ToolButton label="Italic" active={state.italic} onClick={() => chain().toggleItalic().run()}>
        <Italic className={icon} aria-hidden />
      </ToolButton>
      <ToolButton
        label="Underline"
        active={state.underline}
        onClick={() => chain().toggleUnderline().run()}
      >
        <Underline className={icon} aria-hidden />
      </ToolButton>
      <ToolButton
        label="Bullet list"
        active={state.bullet}
        onClick={() => chain().toggleBulletList().run()}
      >
        <List className={icon} aria-hidden />
      </ToolButton>
      <ToolButton
        label="Numbered list"
        active={state.ordered}
        onClick={() => chain().toggleOrderedList().run()}
      >
        <ListOrdered className={icon} aria-hidden />
      </ToolButton>
      {links && (
        <ToolButton
          label="Insert link"
          active={state.link}
          onClick={() => {
            insertLink(editor);
          }}
        >
          <Link className={icon} aria-hidden />
        </ToolButton>
      )}
      <ToolButton
        label="Code block"
        active={state.code}
        onClick={() => chain().toggleCodeBlock().run()}
      >
        <Code className={icon} aria-hidden />
      </ToolButton>
      <ToolButton
        label="Quote"
        active={state.quote}
        onClick={() => chain().toggleBlockquote().run()}
      >
        <Quote className={icon} aria-hidden />
      </ToolButton>
      <ToolButton
        label="Clear formatting"
        onClick={() => chain().unsetAllMarks().clearNodes().run()}
      >
        <RemoveFormatting className={icon} aria-hidden />
      </ToolButton>
    </div>
  );
}
