import { useEffect, useReducer, useState, type MouseEvent } from 'react';
import { openWebAddress } from '../../core/apps/openExternal';
import { helpdeskApi } from './api';
import { AttachmentLinks, AttachmentPicker } from './attachments';
import { useAttachments } from './useAttachments';
import { EditorContent } from '@tiptap/react';
import { CommentToolbar } from '../../core/components/CommentEditor';
import { useCommentEditor } from '../../core/components/commentEditor';
import { dateTime } from './format';
import { isBlankHtml, sanitizeComment } from '../../core/components/richText';
import type { TicketComment } from './types';

/** Links in a shown comment open in the system browser, never inside the app. */
function openLink(event: MouseEvent<HTMLDivElement>) {
  const link = (event.target as HTMLElement).closest('a');
  if (link === null) return;
  event.preventDefault();
  const href = link.getAttribute('href');
  if (href !== null) void openWebAddress(href);
}

export function CommentBody({ html }: { html: string }) {
  return (
    <div
      className="prose prose-sm max-w-none text-sm"
      onClick={openLink}
      // The body is sanitised to the editor's formatting set before it is shown.
      dangerouslySetInnerHTML={{ __html: sanitizeComment(html) }}
    />
  );
}

interface Props {
  orgId: string;
  ticketId: string;
  /** Whether the user may write internal notes. */
  canWriteInternal: boolean;
}

/** The ticket's comments and the editor that adds one. */
export function Comments({ orgId, ticketId, canWriteInternal }: Props) {
  const [comments, setComments] = useState<TicketComment[]>([]);
  const [loading, setLoading] = useState(true);
  const [internal, setInternal] = useState(false);
  const [sending, setSending] = useState(false);
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  const editor = useCommentEditor(redraw);
  const files = useAttachments();

  useEffect(() => {
    let alive = true;
    helpdeskApi
      .listTicketComments(orgId, ticketId)
      .then((list) => {
        if (alive) setComments(list);
      })
      .catch((error: unknown) => {
        console.error('[Helpdesk] Failed to load comments:', error);
      })
      .finally(() => {
        if (alive) setLoading(false);
      });
    return () => {
      alive = false;
    };
  }, [orgId, ticketId]);

  const html = editor?.getHTML() ?? '';
  const canSend = !sending && (!isBlankHtml(html) || files.count > 0);

  const send = async () => {
    if (editor === null) return;
    setSending(true);
    try {
      const attachments = await files.uploadAll();
      if (attachments === null) return;
      const body = isBlankHtml(editor.getHTML()) ? '' : editor.getHTML();
      const comment = await helpdeskApi.addTicketComment(orgId, ticketId, {
        body,
        is_internal: internal,
        attachments,
      });
      setComments((current) => [...current, comment]);
      editor.commands.clearContent(true);
      files.reset();
      setInternal(false);
    } catch (error) {
      console.error('[Helpdesk] Failed to add comment:', error);
    } finally {
      setSending(false);
    }
  };

  return (
    <section className="flex flex-col gap-3">
      <h3 className="font-semibold">{`Comments (${String(comments.length)})`}</h3>
      {loading ? (
        <p className="text-sm text-muted-foreground">Loading comments...</p>
      ) : comments.length === 0 ? (
        <p className="text-sm text-muted-foreground">No comments yet.</p>
      ) : (
        <ul className="flex flex-col gap-2">
          {comments.map((comment) => (
            <li
              key={comment.id}
              data-testid="ticket-comment"
              className={`rounded-md border p-3 ${comment.is_internal ? 'border-yellow-400 bg-yellow-50' : ''}`}
            >
              <div className="mb-1 flex items-center gap-2 text-xs text-muted-foreground">
                <span className="font-medium text-foreground">{comment.author_name}</span>
                {comment.is_internal && (
                  <span className="rounded bg-yellow-200 px-1.5 text-yellow-900">Internal</span>
                )}
                <span>{dateTime(comment.created_at)}</span>
              </div>
              <CommentBody html={comment.body} />
              <AttachmentLinks items={comment.attachments} />
            </li>
          ))}
        </ul>
      )}
      {editor !== null && (
        <div className="rounded-md border">
          <CommentToolbar editor={editor} />
          <EditorContent editor={editor} />
        </div>
      )}
      <div className="flex flex-wrap items-center gap-3">
        <AttachmentPicker state={files} />
        {canWriteInternal && (
          <label className="flex items-center gap-1 text-sm">
            <input
              type="checkbox"
              checked={internal}
              onChange={(event) => {
                setInternal(event.target.checked);
              }}
            />
            Internal note
          </label>
        )}
        <button
          type="button"
          className="ml-auto rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground disabled:opacity-50"
          disabled={!canSend}
          onClick={() => void send()}
        >
          Add Comment
        </button>
      </div>
    </section>
  );
}
