import type { FastifyRequest } from 'fastify';
import { currentMembership } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { forbidden, notFound } from '../../core/errors.ts';
import { currentUser } from '../../core/http.ts';
import { members, orgMemberIds } from '../organizations.ts';

// The stored shapes of mail: accounts (never their secrets), threads, messages, attachments,
// internal notes, and the addresses each account has exchanged mail with.

export const PROVIDERS = ['gmail', 'outlook', 'exchange', 'imap_smtp'] as const;
export const AUTH_METHODS = ['oauth2', 'app_password', 'basic'] as const;
export const FOLDERS = [
  'inbox',
  'starred',
  'snoozed',
  'important',
  'sent',
  'drafts',
  'archived',
] as const;
export const THREAD_STATUSES = ['open', 'pending', 'resolved', 'closed'] as const;
/** Where a thread lives; "starred" and "important" are flags over these. */
export type Place = 'inbox' | 'snoozed' | 'sent' | 'drafts' | 'archived';

export interface Address {
  email: string;
  name: string;
}

export interface AccountRecord {
  id: string;
  org_id: string;
  owner_id: string;
  email_address: string;
  display_name: string | null;
  provider: (typeof PROVIDERS)[number];
  auth_method: (typeof AUTH_METHODS)[number];
  imap_host: string | null;
  imap_port: number | null;
  smtp_host: string | null;
  smtp_port: number | null;
  is_shared: boolean;
  is_active: boolean;
  last_sync_at: string | null;
  sync_error: string;
  /** When credentials were received; the credentials themselves are never kept. */
  credentials_received_at: string;
  created_at: string;
}

export interface GrantRecord {
  /** account id + ":" + user id */
  id: string;
  account_id: string;
  user_id: string;
  granted_by: string;
  created_at: string;
}

export interface ThreadRecord {
  id: string;
  org_id: string;
  account_id: string;
  subject: string;
  participants: Address[];
  snippet: string;
  message_count: number;
  is_unread: boolean;
  is_starred: boolean;
  is_important: boolean;
  labels: string[];
  status: (typeof THREAD_STATUSES)[number] | null;
  assigned_to: string | null;
  place: Place;
  /** The subject without reply and forward prefixes, lower-cased: how replies find their thread. */
  subject_key: string;
  last_message_at: string;
  created_at: string;
  updated_at: string;
}

export interface MessageRecord {
  id: string;
  thread_id: string;
  account_id: string;
  org_id: string;
  message_id_header: string;
  in_reply_to: string | null;
  from_name: string;
  from_address: string;
  to_addresses: Address[];
  cc_addresses: Address[];
  bcc_addresses: Address[];
  subject: string;
  body_text: string;
  body_html: string;
  received_at: string;
  has_attachments: boolean;
}

export interface AttachmentRecord {
  id: string;
  message_id: string;
  thread_id: string;
  account_id: string;
  org_id: string;
  media_id: string;
  file_name: string;
  mime_type: string;
  size_bytes: number;
}

export interface NoteRecord {
  id: string;
  thread_id: string;
  org_id: string;
  user_id: string;
  body: string;
  created_at: string;
}

export interface CorrespondentRecord {
  /** account id + ":" + address */
  id: string;
  account_id: string;
  email_address: string;
  display_name: string;
  interaction_count: number;
  last_at: string;
}

declare module '../../core/realtime.ts' {
  interface RealtimeEvents {
    email_received: {
      thread_id: string;
      account_id: string;
      subject: string;
      from_address: string;
      from_name: string;
      snippet: string;
      received_at: string;
    };
    email_sent: { thread_id: string; account_id: string };
    email_assigned: { thread_id: string; account_id: string; assigned_to: string | null };
    email_read: { thread_id: string; account_id: string };
  }
}

export const accounts = (ctx: ServiceContext) =>
  ctx.store.collection<AccountRecord>('mail_accounts', {
    indexes: [['org_id'], ['owner_id']],
  });
export const grants = (ctx: ServiceContext) =>
  ctx.store.collection<GrantRecord>('mail_grants', { indexes: [['account_id'], ['user_id']] });
export const threads = (ctx: ServiceContext) =>
  ctx.store.collection<ThreadRecord>('mail_threads', {
    indexes: [
      ['org_id', 'account_id', 'last_message_at'],
      ['account_id', 'subject_key'],
    ],
  });
export const messages = (ctx: ServiceContext) =>
  ctx.store.collection<MessageRecord>('mail_messages', {
    indexes: [
      ['thread_id', 'received_at'],
      ['account_id', 'message_id_header'],
    ],
  });
export const attachments = (ctx: ServiceContext) =>
  ctx.store.collection<AttachmentRecord>('mail_attachments', {
    indexes: [['message_id'], ['thread_id']],
  });
export const notes = (ctx: ServiceContext) =>
  ctx.store.collection<NoteRecord>('mail_notes', { indexes: [['thread_id', 'created_at']] });
export const correspondents = (ctx: ServiceContext) =>
  ctx.store.collection<CorrespondentRecord>('mail_correspondents', {
    indexes: [['account_id']],
  });

export function accountView(account: AccountRecord) {
  return {
    id: account.id,
    email_address: account.email_address,
    display_name: account.display_name,
    provider: account.provider,
    auth_method: account.auth_method,
    is_shared: account.is_shared,
    is_active: account.is_active,
    last_sync_at: account.last_sync_at,
    sync_error: account.sync_error,
    created_at: account.created_at,
  };
}

export function threadView(thread: ThreadRecord) {
  return {
    id: thread.id,
    org_id: thread.org_id,
    account_id: thread.account_id,
    subject: thread.subject,
    participants: thread.participants,
    snippet: thread.snippet,
    message_count: thread.message_count,
    is_unread: thread.is_unread,
    is_starred: thread.is_starred,
    labels: thread.labels,
    ...(thread.status ? { status: thread.status } : {}),
    assigned_to: thread.assigned_to,
    last_message_at: thread.last_message_at,
    created_at: thread.created_at,
    updated_at: thread.updated_at,
  };
}

export function messageView(message: MessageRecord) {
  return {
    id: message.id,
    message_id_header: message.message_id_header,
    from_name: message.from_name,
    from_address: message.from_address,
    to_addresses: message.to_addresses,
    cc_addresses: message.cc_addresses,
    subject: message.subject,
    body_text: message.body_text,
    body_html: message.body_html,
    received_at: message.received_at,
    has_attachments: message.has_attachments,
  };
}

export const attachmentView = (attachment: AttachmentRecord) => ({
  id: attachment.id,
  file_name: attachment.file_name,
  mime_type: attachment.mime_type,
  size_bytes: attachment.size_bytes,
});

export const noteView = (note: NoteRecord) => ({
  id: note.id,
  body: note.body,
  created_at: note.created_at,
});

/** Whether the user may read and send with the account: its owner, anyone when shared, or a grantee. */
export function canUse(ctx: ServiceContext, account: AccountRecord, userId: string): boolean {
  if (!ctx.access.allows(account.org_id, userId, 'member')) return false;
  if (account.owner_id === userId || account.is_shared) return true;
  return grants(ctx).get(`${account.id}:${userId}`) !== undefined;
}

/** Whether the user may change the account's settings: its owner or an admin of its organisation. */
export function canManage(ctx: ServiceContext, account: AccountRecord, userId: string): boolean {
  return account.owner_id === userId || ctx.access.allows(account.org_id, userId, 'admin');
}

/** Accounts of the organisation the user may use. */
export function usableAccounts(ctx: ServiceContext, orgId: string, userId: string) {
  return accounts(ctx)
    .where({ org_id: orgId }, { orderBy: ['created_at'] })
    .filter((account) => canUse(ctx, account, userId));
}

/** Members of the account's organisation who may use it: who hears of its mail. */
export function audience(ctx: ServiceContext, account: AccountRecord): string[] {
  if (account.is_shared) return orgMemberIds(ctx, account.org_id);
  const granted = grants(ctx)
    .where({ account_id: account.id })
    .map((grant) => grant.user_id);
  return [account.owner_id, ...granted].filter(
    (userId) => members(ctx).get(`${account.org_id}:${userId}`) !== undefined,
  );
}

/** The organisation owning the account named by the `accountId` path parameter. */
export function accountOrg(ctx: ServiceContext) {
  return (request: FastifyRequest): string => {
    const { accountId } = request.params as { accountId: string };
    const account = accounts(ctx).get(accountId);
    // An unknown account is answered like someone else's, so ids cannot be probed.
    if (!account) throw forbidden('You have no access to this mail account.');
    return account.org_id;
  };
}

/** The account of the route, which the caller may use (the organisation check ran before). */
export function usableAccount(ctx: ServiceContext, request: FastifyRequest, accountId: string) {
  const account = accounts(ctx).get(accountId);
  const { org_id } = currentMembership(request);
  if (!account || account.org_id !== org_id) throw notFound('No mail account has this id.');
  if (!canUse(ctx, account, currentUser(request).id)) {
    throw forbidden('This mailbox belongs to another member and is not shared with you.');
  }
  return account;
}

/** The thread of the route, in the caller's organisation and in an account they may use. */
export function usableThread(
  ctx: ServiceContext,
  request: FastifyRequest,
  threadId = (request.params as { threadId: string }).threadId,
): ThreadRecord {
  const thread = threads(ctx).get(threadId);
  const { org_id } = currentMembership(request);
  if (!thread || thread.org_id !== org_id) throw notFound('No mail thread has this id.');
  const account = accounts(ctx).get(thread.account_id);
  if (!account || !canUse(ctx, account, currentUser(request).id)) {
    // A personal mailbox of someone else: as if the thread did not exist.
    throw notFound('No mail thread has this id.');
  }
  return thread;
}

const PREFIXES = /^\s*((re|fwd?|aw|sv)\s*(\[\d+\])?\s*:\s*)+/i;

export function subjectKey(subject: string): string {
  return subject.replace(PREFIXES, '').trim().toLowerCase();
}

/** The start of a message's text for the thread list. */
export function snippetOf(text: string, html: string): string {
  const plain = text.trim()
    ? text
    : html
        .replace(/<(script|style)[\s\S]*?<\/\1>/gi, ' ')
        .replace(/<[^>]*>/g, ' ')
        .replace(/&nbsp;/g, ' ');
  return plain.replace(/\s+/g, ' ').trim().slice(0, 160);
}
