import type { ServiceContext } from '../../core/context.ts';
import { storeMedia } from '../media/index.ts';
import {
  accounts,
  attachments,
  audience,
  correspondents,
  messages,
  snippetOf,
  subjectKey,
  threads,
  type AccountRecord,
  type Address,
  type MessageRecord,
  type Place,
  type ThreadRecord,
} from './records.ts';

// Storing a message: it joins the thread it answers (by In-Reply-To, else by subject), or starts
// one; the thread's summary, the account's correspondents and the listeners follow.

export interface NewAttachment {
  file_name: string;
  mime_type: string;
  /** An uploaded file already stored, or bytes to store now. */
  media_id?: string;
  bytes?: Buffer;
  size_bytes?: number;
}

export interface NewMessage {
  account: AccountRecord;
  direction: 'incoming' | 'outgoing';
  from: Address;
  to: Address[];
  cc?: Address[];
  bcc?: Address[];
  subject: string;
  body_text: string;
  body_html: string;
  /** Joins this thread (already checked to be the account's). */
  thread_id?: string | null;
  in_reply_to?: string | null;
  attachments?: NewAttachment[];
  /** Defaults to now. */
  at?: string;
  /** Thread state for fixtures: where a new thread lives and its flags. */
  place?: Place;
  thread?: Partial<
    Pick<ThreadRecord, 'is_unread' | 'is_starred' | 'is_important' | 'labels' | 'status'>
  >;
}

export interface Stored {
  thread: ThreadRecord;
  message: MessageRecord;
}

function findThread(ctx: ServiceContext, input: NewMessage): ThreadRecord | undefined {
  if (input.thread_id) return threads(ctx).get(input.thread_id);
  if (input.in_reply_to) {
    const answered = messages(ctx).first({
      account_id: input.account.id,
      message_id_header: input.in_reply_to,
    });
    if (answered) return threads(ctx).get(answered.thread_id);
  }
  if (input.direction === 'outgoing') return undefined;
  // Mail without headers joins the latest thread of its subject when it is a reply, or when its
  // sender already takes part in that thread.
  const key = subjectKey(input.subject);
  if (!key) return undefined;
  const latest = threads(ctx).first(
    { account_id: input.account.id, subject_key: key },
    { orderBy: [['last_message_at', 'desc']] },
  );
  if (!latest) return undefined;
  const isReply = key !== input.subject.trim().toLowerCase();
  const known = latest.participants.some((person) => person.email === input.from.email);
  return isReply || known ? latest : undefined;
}

function mergeParticipants(current: Address[], added: Address[], own: string): Address[] {
  const result = [...current];
  for (const address of added) {
    if (address.email === own) continue;
    if (!result.some((known) => known.email === address.email)) result.push(address);
  }
  return result;
}

function countCorrespondents(
  ctx: ServiceContext,
  account: AccountRecord,
  list: Address[],
  at: string,
) {
  for (const address of list) {
    if (address.email === account.email_address) continue;
    const id = `${account.id}:${address.email}`;
    const known = correspondents(ctx).get(id);
    correspondents(ctx).put({
      id,
      account_id: account.id,
      email_address: address.email,
      display_name: address.name || known?.display_name || '',
      interaction_count: (known?.interaction_count ?? 0) + 1,
      last_at: at,
    });
  }
}

/** Stores one message in one transaction; answers the thread and the message as stored. */
export function storeMessage(ctx: ServiceContext, input: NewMessage): Stored {
  return ctx.store.transaction(() => {
    const account = input.account;
    const at = input.at ?? ctx.clock.iso();
    const cc = input.cc ?? [];
    const bcc = input.bcc ?? [];
    const incoming = input.direction === 'incoming';
    const everyone = [input.from, ...input.to, ...cc];
    const snippet = snippetOf(input.body_text, input.body_html);
    const existing = findThread(ctx, input);
    let thread: ThreadRecord;
    if (existing) {
      thread = threads(ctx).update(existing.id, {
        participants: mergeParticipants(existing.participants, everyone, account.email_address),
        snippet,
        message_count: existing.message_count + 1,
        is_unread: incoming ? true : existing.is_unread,
        // New mail brings an archived or snoozed conversation back to the inbox.
        place: incoming && existing.place !== 'inbox' ? 'inbox' : existing.place,
        last_message_at: at > existing.last_message_at ? at : existing.last_message_at,
        updated_at: at,
      });
    } else {
      thread = threads(ctx).insert({
        id: ctx.store.newId(),
        org_id: account.org_id,
        account_id: account.id,
        subject: input.subject,
        participants: mergeParticipants([], everyone, account.email_address),
        snippet,
        message_count: 1,
        is_unread: input.thread?.is_unread ?? incoming,
        is_starred: input.thread?.is_starred ?? false,
        is_important: input.thread?.is_important ?? false,
        labels: input.thread?.labels ?? [],
        status: input.thread?.status ?? (account.is_shared ? 'open' : null),
        assigned_to: null,
        place: input.place ?? (incoming ? 'inbox' : 'sent'),
        subject_key: subjectKey(input.subject),
        last_message_at: at,
        created_at: at,
        updated_at: at,
      });
    }
    const files = input.attachments ?? [];
    const message = messages(ctx).insert({
      id: ctx.store.newId(),
      thread_id: thread.id,
      account_id: account.id,
      org_id: account.org_id,
      message_id_header: `<${ctx.store.newId()}@${account.email_address.split('@')[1] ?? 'mail'}>`,
      in_reply_to: input.in_reply_to ?? null,
      from_name: input.from.name,
      from_address: input.from.email,
      to_addresses: input.to,
      cc_addresses: cc,
      bcc_addresses: bcc,
      subject: input.subject,
      body_text: input.body_text,
      body_html: input.body_html,
      received_at: at,
      has_attachments: files.length > 0,
    });
    for (const file of files) {
      const mediaId =
        file.media_id ??
        storeMedia(
          ctx,
          account.owner_id,
          file.file_name,
          file.mime_type,
          file.bytes ?? Buffer.alloc(0),
        ).id;
      attachments(ctx).insert({
        id: ctx.store.newId(),
        message_id: message.id,
        thread_id: thread.id,
        account_id: account.id,
        org_id: account.org_id,
        media_id: mediaId,
        file_name: file.file_name,
        mime_type: file.mime_type,
        size_bytes: file.size_bytes ?? file.bytes?.length ?? 0,
      });
    }
    countCorrespondents(ctx, account, incoming ? [input.from] : [...input.to, ...cc, ...bcc], at);
    return { thread, message };
  });
}

/** Stores an incoming message and tells everyone who may read the mailbox. */
export function deliver(ctx: ServiceContext, input: Omit<NewMessage, 'direction'>): Stored {
  const stored = storeMessage(ctx, { ...input, direction: 'incoming' });
  ctx.hub.emitToMany(audience(ctx, input.account), 'email_received', {
    thread_id: stored.thread.id,
    account_id: input.account.id,
    subject: stored.message.subject,
    from_address: stored.message.from_address,
    from_name: stored.message.from_name,
    snippet: stored.thread.snippet,
    received_at: stored.message.received_at,
  });
  return stored;
}

const SENDERS: Address[] = [
  { email: 'orders@dukamart.example', name: 'DukaMart Orders' },
  { email: 'finance@kilimo.example', name: 'Kilimo Finance' },
  { email: 'support@safirihub.example', name: 'SafiriHub Support' },
  { email: 'juma.hassan@bandari.example', name: 'Juma Hassan' },
];
const TOPICS = ['Delivery schedule', 'Invoice', 'Quotation request', 'Route change', 'Stock count'];

/** Many inbox threads at once, one message each, in one transaction (for load tests). */
export function bulkDeliver(ctx: ServiceContext, account: AccountRecord, count: number): number {
  const base = ctx.clock.now();
  return ctx.store.transaction(() => {
    const tally = new Map<string, number>();
    for (let index = 0; index < count; index += 1) {
      const sender = SENDERS[index % SENDERS.length] as Address;
      const subject = `${TOPICS[index % TOPICS.length] ?? 'Update'} #${index + 1}`;
      const at = new Date(base - index * 60_000).toISOString();
      const text = `Hello team,\n\nThis is message ${index + 1} about ${subject.toLowerCase()}.\n\nRegards,\n${sender.name}`;
      const thread = threads(ctx).insert({
        id: ctx.store.newId(),
        org_id: account.org_id,
        account_id: account.id,
        subject,
        participants: [sender],
        snippet: snippetOf(text, ''),
        message_count: 1,
        is_unread: index % 3 === 0,
        is_starred: false,
        is_important: false,
        labels: [],
        status: account.is_shared ? 'open' : null,
        assigned_to: null,
        place: 'inbox',
        subject_key: subjectKey(subject),
        last_message_at: at,
        created_at: at,
        updated_at: at,
      });
      messages(ctx).insert({
        id: ctx.store.newId(),
        thread_id: thread.id,
        account_id: account.id,
        org_id: account.org_id,
        message_id_header: `<bulk-${thread.id}@${sender.email.split('@')[1] ?? 'mail'}>`,
        in_reply_to: null,
        from_name: sender.name,
        from_address: sender.email,
        to_addresses: [{ email: account.email_address, name: account.display_name ?? '' }],
        cc_addresses: [],
        bcc_addresses: [],
        subject,
        body_text: text,
        body_html: '',
        received_at: at,
        has_attachments: false,
      });
      tally.set(sender.email, (tally.get(sender.email) ?? 0) + 1);
    }
    for (const sender of SENDERS) {
      const added = tally.get(sender.email);
      if (!added) continue;
      const id = `${account.id}:${sender.email}`;
      const known = correspondents(ctx).get(id);
      correspondents(ctx).put({
        id,
        account_id: account.id,
        email_address: sender.email,
        display_name: sender.name,
        interaction_count: (known?.interaction_count ?? 0) + added,
        last_at: new Date(base).toISOString(),
      });
    }
    return count;
  });
}

/** The account a control request names, else the first one stored. */
export function accountOrFirst(ctx: ServiceContext, accountId: string | undefined) {
  return accountId
    ? accounts(ctx).get(accountId)
    : accounts(ctx).first({}, { orderBy: ['created_at'] });
}
