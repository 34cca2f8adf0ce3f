import DOMPurify from 'dompurify';
import type { OutgoingAttachment, SendEmailInput } from '../types';
import { parseRecipients, RecipientError, type Recipient } from './recipients';

/** What the "New Message" window holds when Send is pressed. */
export interface NewMessageFields {
  orgId: string | null;
  accountId: string | null;
  to: string;
  cc: string;
  bcc: string;
  subject: string;
  /** The editor's plain text and HTML. */
  text: string;
  html: string;
  attachments: OutgoingAttachment[];
}

export type RecipientField = 'to' | 'cc' | 'bcc';

/** Whether to send, and what; or nothing to do; or the sentence telling what to put right. */
export type NewMessagePlan =
  | { kind: 'nothing' }
  | { kind: 'refused'; message: string; field?: RecipientField }
  | { kind: 'send'; orgId: string; input: SendEmailInput };

/** The mail's HTML as it leaves: only formatting, never scripts, handlers or odd links. */
export function outgoingHtml(html: string): string {
  return DOMPurify.sanitize(html, {
    ALLOWED_URI_REGEXP: /^(?:https?:|mailto:)/i,
    FORBID_TAGS: ['style', 'form', 'input', 'iframe', 'object', 'embed'],
  });
}

/** Reads the window's fields into the send request, or says why it cannot go yet. */
export function planNewMessage(fields: NewMessageFields): NewMessagePlan {
  if (fields.orgId === null || fields.accountId === null || fields.to.trim() === '') {
    return { kind: 'nothing' };
  }
  if (fields.text.trim() === '') return { kind: 'refused', message: 'Please write a message' };
  const lists: Partial<Record<RecipientField, Recipient[]>> = {};
  for (const field of ['to', 'cc', 'bcc'] as const) {
    try {
      lists[field] = parseRecipients(fields[field]);
    } catch (error) {
      if (error instanceof RecipientError)
        return { kind: 'refused', message: error.message, field };
      throw error;
    }
  }
  const { to = [], cc = [], bcc = [] } = lists;
  if (to.length === 0) return { kind: 'refused', message: 'Add at least one recipient' };
  return {
    kind: 'send',
    orgId: fields.orgId,
    input: {
      account_id: fields.accountId,
      to_addresses: to,
      ...(cc.length > 0 ? { cc_addresses: cc } : {}),
      ...(bcc.length > 0 ? { bcc_addresses: bcc } : {}),
      subject: fields.subject,
      body_text: fields.text,
      body_html: outgoingHtml(fields.html),
      ...(fields.attachments.length > 0 ? { attachments: fields.attachments } : {}),
    },
  };
}
