import { EditorContent } from '@tiptap/react';
import { useCallback, useReducer, useState } from 'react';
import { CommentToolbar } from '../../../core/components/CommentEditor';
import { Popover } from '../../../core/components/Popover';
import { useCommentEditor } from '../../../core/components/commentEditor';
import { isBlankHtml, sanitizeComment } from '../../../core/components/richText';
import { fieldClass, primaryButton } from '../../shared/formStyles';
import { SmallButton } from '../../shared/RowActions';
import { formatLocalDateTime } from '../../shared/format';
import { Section } from '../page/Section';
import { staffName } from '../page/useContractPage';
import type { StaffMember } from '../types';
import { discussionApi, type ContractComment } from './discussionApi';
import { runConfirmed } from '../confirmed';
import { useLoadedList } from '../../shared/useLoadedList';

interface Props {
  orgId: string;
  contractId: string;
  userId: string | null;
  staff: StaffMember[];
}

/** The contract's comments, and a rich-text box that mentions members. */
export function CommentsSection({ orgId, contractId, userId, staff }: Props) {
  const [mentions, setMentions] = useState<string[]>([]);
  const [picking, setPicking] = useState(false);
  const [query, setQuery] = useState('');
  const [sending, setSending] = useState(false);
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  const editor = useCommentEditor(redraw, { links: false, placeholder: 'Write a comment...' });

  const load = useCallback(
    () => discussionApi.listComments(orgId, contractId),
    [orgId, contractId],
  );
  const { items: comments, reload } = useLoadedList(load, 'Contracts', 'comments');

  const post = async () => {
    if (editor === null || isBlankHtml(editor.getHTML())) return;
    setSending(true);
    try {
      await discussionApi.addComment(orgId, contractId, editor.getHTML(), mentions);
      editor.commands.clearContent();
      setMentions([]);
      reload();
    } catch (error) {
      console.error('[Contracts] The comment was not posted:', error);
    } finally {
      setSending(false);
    }
  };
  const remove = (comment: ContractComment) =>
    runConfirmed(
      'Delete this comment?',
      async () => {
        await discussionApi.deleteComment(orgId, contractId, comment.id);
        reload();
      },
      'The comment was not deleted',
    );
  const text = query.trim().toLowerCase();
  const found = staff.filter(
    (member) =>
      text === '' ||
      member.display_name.toLowerCase().includes(text) ||
      member.username.toLowerCase().includes(text),
  );

  return (
    <Section title={`Comments (${String(comments.length)})`}>
      <ul className="flex flex-col gap-2">
        {comments.map((comment) => (
          <li key={comment.id} className="rounded-md border p-2">
            <div className="flex items-center justify-between gap-2 text-xs text-muted-foreground">
              <span>
                <span className="font-medium text-foreground">
                  {staffName(staff, comment.user_id)}
                </span>{' '}
                · {formatLocalDateTime(comment.created_at)}
                {comment.mentions.length > 0 && ` · @${String(comment.mentions.length)} mentioned`}
              </span>
              {comment.user_id === userId && (
                <SmallButton onClick={() => void remove(comment)}>Delete</SmallButton>
              )}
            </div>
            <div
              className="prose prose-sm max-w-none text-sm"
              // Shown only after sanitising to the editor's formatting set (links left out).
              dangerouslySetInnerHTML={{
                __html: sanitizeComment(comment.content, { links: false }),
              }}
            />
          </li>
        ))}
      </ul>
      {editor !== null && (
        <div className="rounded-md border">
          <CommentToolbar editor={editor} links={false} />
          <EditorContent editor={editor} />
        </div>
      )}
      <div className="flex flex-wrap items-center gap-2">
        <Popover
          open={picking}
          onClose={() => {
            setPicking(false);
          }}
          label="Mention members"
          trigger={
            <SmallButton
              onClick={() => {
                setPicking(!picking);
              }}
            >
              @Mention
            </SmallButton>
          }
        >
          <div className="flex w-60 flex-col gap-2">
            <input
              aria-label="Search members"
              className={fieldClass}
              placeholder="Search members..."
              value={query}
              onChange={(event) => {
                setQuery(event.target.value);
              }}
            />
            {found.length === 0 && (
              <p className="text-xs text-muted-foreground">No members found</p>
            )}
            <ul className="max-h-48 overflow-auto text-sm">
              {found.map((member) => (
                <li key={member.user_id}>
                  <label className="flex items-center gap-2 px-1 py-0.5">
                    <input
                      type="checkbox"
                      checked={mentions.includes(member.user_id)}
                      onChange={() => {
                        setMentions(
                          mentions.includes(member.user_id)
                            ? mentions.filter((id) => id !== member.user_id)
                            : [...mentions, member.user_id],
                        );
                      }}
                    />
                    {member.display_name || member.username}
                  </label>
                </li>
              ))}
            </ul>
          </div>
        </Popover>
        {mentions.map((id) => (
          <span key={id} className="rounded-full bg-muted px-2 text-xs">
            @{staffName(staff, id)}
          </span>
        ))}
        <button
          type="button"
          className={`${primaryButton} ml-auto`}
          disabled={sending || editor === null || isBlankHtml(editor.getHTML())}
          onClick={() => void post()}
        >
          Post Comment
        </button>
      </div>
    </Section>
  );
}
