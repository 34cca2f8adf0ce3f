import { EditorContent } from '@tiptap/react';
import { useEffect, useReducer, useState } from 'react';
import { CommentToolbar } from '../../../core/components/CommentEditor';
import { useCommentEditor } from '../../../core/components/commentEditor';
import { isBlankHtml, sanitizeComment } from '../../../core/components/richText';
import { formatLocalDateTime } from '../../shared/format';
import { failureText, primaryButton } from '../../shared/formStyles';
import { addComment, listComments } from './api';
import type { TaskComment } from './types';

/** A comment as shown: only the editor's formatting; scripts, styles and handlers removed. */
export function TaskCommentBody({ html }: { html: string }) {
  return (
    <div
      className="prose prose-sm max-w-none text-sm dark:prose-invert"
      // Sanitised to the editor's formatting set (no links) right before it is shown.
      dangerouslySetInnerHTML={{ __html: sanitizeComment(html, { links: false }) }}
    />
  );
}

interface Props {
  orgId: string;
  taskId: string;
  label: (userId: string | null | undefined) => string;
}

/** The task's comments, oldest first, and the small editor that adds one. */
export function TaskComments({ orgId, taskId, label }: Props) {
  const [comments, setComments] = useState<TaskComment[]>([]);
  const [sending, setSending] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  const editor = useCommentEditor(redraw, { links: false });

  useEffect(() => {
    let alive = true;
    listComments(orgId, taskId)
      .then((list) => {
        if (alive) setComments(list);
      })
      .catch(() => undefined);
    return () => {
      alive = false;
    };
  }, [orgId, taskId]);

  const html = editor?.getHTML() ?? '';
  const send = async () => {
    if (editor === null || isBlankHtml(editor.getHTML())) return;
    setSending(true);
    setError(null);
    try {
      await addComment(orgId, taskId, editor.getHTML());
      editor.commands.clearContent(true);
      setComments(await listComments(orgId, taskId));
    } catch (failure) {
      setError(failureText(failure, 'The comment could not be added.'));
    } finally {
      setSending(false);
    }
  };

  return (
    <section id="task-comments" className="flex flex-col gap-2">
      <h3 className="text-sm font-semibold">Comments</h3>
      {comments.length === 0 ? (
        <p className="text-sm text-muted-foreground">No comments yet</p>
      ) : (
        <ul className="flex flex-col gap-2">
          {comments.map((comment) => (
            <li key={comment.id} className="rounded-md border p-2" data-testid="task-comment">
              <div className="mb-1 flex gap-2 text-xs text-muted-foreground">
                <span className="font-medium text-foreground">{label(comment.user_id)}</span>
                <span>{formatLocalDateTime(comment.created_at)}</span>
              </div>
              <TaskCommentBody html={comment.comment} />
            </li>
          ))}
        </ul>
      )}
      {editor !== null && (
        <div className="rounded-md border">
          <CommentToolbar editor={editor} links={false} />
          <EditorContent editor={editor} />
        </div>
      )}
      <div className="flex items-center gap-2">
        {error && (
          <p role="alert" className="text-sm text-red-600">
            {error}
          </p>
        )}
        <button
          type="button"
          className={`${primaryButton} ml-auto`}
          disabled={sending || isBlankHtml(html)}
          onClick={() => void send()}
        >
          Post Comment
        </button>
      </div>
    </section>
  );
}
