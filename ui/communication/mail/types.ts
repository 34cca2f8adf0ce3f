/** Records of the Mail screen, as the service sends them (snake_case on the wire). */

export type MailProvider = 'gmail' | 'outlook' | 'exchange' | 'imap_smtp';
export type MailAuthMethod = 'oauth2' | 'app_password' | 'basic';

/** A connected mailbox of the organisation. */
export interface EmailAccount {
  id: string;
  email_address: string;
  display_name?: string | null;
  /** One of `MailProvider`; kept open for providers added later. */
  provider: string;
  /** One of `MailAuthMethod`. */
  auth_method: string;
  is_shared: boolean;
  is_active: boolean;
  last_sync_at?: string | null;
  sync_error?: string | null;
  created_at: string;
}

/** Body of POST /mail/accounts. Empty values are left out by the API helper. */
export interface ConnectAccountInput {
  org_id: string;
  email_address: string;
  display_name?: string;
  provider: MailProvider;
  auth_method: MailAuthMethod;
  /** Base64 of the credentials JSON; never kept by the client. */
  credentials: string;
  imap_host?: string;
  imap_port?: number;
  smtp_host?: string;
  smtp_port?: number;
  is_shared?: boolean;
}

/** Body of PUT /mail/accounts/{id}. */
export interface UpdateAccountInput {
  /** null clears the name. */
  display_name: string | null;
  is_shared: boolean;
}

/** A mail address with an optional name. */
export interface EmailAddress {
  email: string;
  name?: string | null;
}

export type ThreadStatus = 'open' | 'pending' | 'resolved' | 'closed';

export interface EmailThread {
  id: string;
  org_id: string;
  account_id: string;
  subject?: string | null;
  participants: EmailAddress[];
  snippet?: string | null;
  message_count: number;
  is_unread: boolean;
  is_starred: boolean;
  labels: string[];
  /** One of `ThreadStatus` when set. */
  status?: string | null;
  assigned_to?: string | null;
  last_message_at: string;
  created_at: string;
  updated_at: string;
}

export interface EmailMessage {
  id: string;
  /** The message's Message-ID header, used as `reply_to_message_id` when answering. */
  message_id_header?: string | null;
  from_name?: string | null;
  from_address: string;
  to_addresses: EmailAddress[];
  cc_addresses?: EmailAddress[] | null;
  subject?: string | null;
  body_text?: string | null;
  body_html?: string | null;
  received_at: string;
  has_attachments?: boolean;
}

export interface EmailAttachment {
  id: string;
  file_name: string;
  mime_type?: string | null;
  size_bytes: number;
}

/** An internal note on a thread; never sent to the mail's recipients. */
export interface InternalNote {
  id: string;
  body: string;
  created_at: string;
}

/** GET /mail/contacts/search. */
export interface RecipientSuggestion {
  display_name?: string | null;
  email_address: string;
  interaction_count?: number;
}

/** An attachment of an outgoing mail, already stored with the media service. */
export interface OutgoingAttachment {
  file_name: string;
  mime_type: string;
  size_bytes: number;
  attachment_id: string;
}

/** Body of POST /mail/orgs/{org}/send. Optional parts are left out when empty. */
export interface SendEmailInput {
  account_id: string;
  thread_id?: string;
  to_addresses: EmailAddress[];
  cc_addresses?: EmailAddress[];
  bcc_addresses?: EmailAddress[];
  subject: string;
  body_text: string;
  body_html?: string;
  reply_to_message_id?: string;
  attachments?: OutgoingAttachment[];
}

export type MailFilter = 'all' | 'unread' | 'starred' | 'assigned';
export type MailFolder =
  'inbox' | 'starred' | 'snoozed' | 'important' | 'sent' | 'drafts' | 'archived';

/** Criteria of one list load. */
export interface ThreadQuery {
  accountId?: string | null;
  folder?: MailFolder | null;
  isUnread?: boolean | null;
  search?: string | null;
  limit?: number;
  offset?: number;
}

/** Realtime payloads. */
export interface EmailReceivedEvent {
  thread_id: string;
  account_id: string;
  subject?: string | null;
  from_address: string;
  from_name?: string | null;
  snippet?: string | null;
  received_at: string;
}

export interface EmailSentEvent {
  thread_id: string;
  account_id?: string;
}

export interface EmailAssignedEvent {
  thread_id: string;
  assigned_to: string | null;
  account_id?: string;
}

export interface EmailReadEvent {
  thread_id: string;
  account_id?: string;
}

/** Page size of the thread list; a full page means more may exist. */
export const THREAD_PAGE_SIZE = 30;
