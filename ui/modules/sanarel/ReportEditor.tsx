import { EditorContent, type Editor } from '@tiptap/react';
import { useEffect, useReducer, useRef } from 'react';
import { CommentToolbar } from '../../core/components/CommentEditor';
import { useCommentEditor } from '../../core/components/commentEditor';
import { isBlankHtml, sanitizeComment } from '../../core/components/richText';

interface Props {
  /** The report as HTML. */
  value: string;
  onChange: (html: string) => void;
  placeholder?: string;
  label?: string;
}

/** A rich-text report: marks, lists, links, code and quotes; hands back its HTML. */
export function ReportEditor({
  value,
  onChange,
  placeholder = 'Write installation report...',
  label = 'Installation report',
}: Props) {
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  const current = useRef<{ editor: Editor | null; onChange: (html: string) => void }>({
    editor: null,
    onChange,
  });
  const editor = useCommentEditor(
    () => {
      const shown = current.current.editor;
      if (shown === null) return;
      const html = shown.getHTML();
      current.current.onChange(isBlankHtml(html) ? '' : html);
      redraw();
    },
    { placeholder, label },
  );
  useEffect(() => {
    current.current = { editor, onChange };
  });
  // A value set from outside (a saved task, a reset form) replaces the text, cleaned first.
  useEffect(() => {
    if (editor === null) return;
    const shown = isBlankHtml(editor.getHTML()) ? '' : editor.getHTML();
    if (shown !== value) editor.commands.setContent(sanitizeComment(value), { emitUpdate: false });
  }, [editor, value]);
  if (editor === null) return null;
  return (
    <div className="rounded-md border bg-background">
      <CommentToolbar editor={editor} />
      <EditorContent editor={editor} />
    </div>
  );
}

/** A stored report shown as cleaned HTML: no scripts, styles or unsafe links survive. */
export function ReportView({ html, className = '' }: { html: string | null; className?: string }) {
  if (html === null || isBlankHtml(html)) return null;
  return (
    <div
      className={`prose prose-sm max-w-none text-sm ${className}`}
      // The HTML is cleaned to the editor's tags just above; nothing else is rendered.
      dangerouslySetInnerHTML={{ __html: sanitizeComment(html) }}
    />
  );
}
