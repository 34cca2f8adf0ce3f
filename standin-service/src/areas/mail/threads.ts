import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { HttpError, badRequest, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import type { Filter } from '../../core/store.ts';
import { currentUser } from '../../core/http.ts';
import { mediaFiles } from '../media/index.ts';
import {
  FOLDERS,
  THREAD_STATUSES,
  accounts,
  attachmentView,
  attachments,
  audience,
  canUse,
  correspondents,
  messageView,
  messages,
  noteView,
  notes,
  threadView,
  threads,
  usableAccount,
  usableAccounts,
  usableThread,
  type ThreadRecord,
} from './records.ts';

const flag = () =>
  z.enum(['true', 'false'], { error: 'must be "true" or "false"' }).transform((v) => v === 'true');

const ListQuery = field.offsetQuery(30, 100).extend({
  account_id: field.id().optional(),
  folder: field.oneOf(FOLDERS).optional(),
  is_unread: flag().optional(),
  search: z.string().trim().max(200, 'must be at most 200 characters long').optional(),
});
const LabelsBody = z.object({
  labels: z
    .array(field.text(50), { error: 'must be a list of texts' })
    .max(20, 'may hold at most 20 labels'),
});
const AssignBody = z.object({ assigned_to: field.id().nullable() });
const StatusBody = z.object({ status: field.oneOf(THREAD_STATUSES) });
const NoteBody = z.object({ body: field.text(10_000) });
const SearchQuery = z.object({ q: z.string().trim().max(200).optional() });

type ThreadParams = { Params: { orgId: string; threadId: string } };

/** Which threads a folder shows. */
function folderFilter(folder: (typeof FOLDERS)[number] | undefined): Filter<ThreadRecord> {
  switch (folder) {
    case undefined:
      return {};
    case 'starred':
      return { is_starred: true, place: { ne: 'archived' } };
    case 'important':
      return { is_important: true, place: { ne: 'archived' } };
    default:
      return { place: folder };
  }
}

function matches(thread: ThreadRecord, term: string): boolean {
  if (thread.subject.toLowerCase().includes(term)) return true;
  if (thread.snippet.toLowerCase().includes(term)) return true;
  return thread.participants.some(
    (person) => person.email.includes(term) || person.name.toLowerCase().includes(term),
  );
}

/** A file name fit for a download header: no path, no control or direction characters. */
export function downloadName(name: string): string {
  const base = name.split(/[\\/]/).pop() ?? '';
  const cleaned = [...base]
    .filter((char) => {
      const code = char.codePointAt(0) ?? 0;
      const bidi = (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
      return code >= 32 && code !== 127 && !bidi && code !== 0x200e && code !== 0x200f;
    })
    .join('')
    .replace(/["*:<>?|]/g, '_')
    .replace(/^[.\s]+/, '')
    .trim()
    .slice(0, 200);
  return cleaned || 'attachment';
}

function changeThread(ctx: ServiceContext, thread: ThreadRecord, patch: Partial<ThreadRecord>) {
  return threads(ctx).update(thread.id, { ...patch, updated_at: ctx.clock.iso() });
}

export function threadRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const member = inOrg('member');
  const base = '/mail/orgs/:orgId/threads/:threadId';

  app.get<{ Params: { orgId: string } }>('/mail/orgs/:orgId/threads', member, async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    const { org_id, user_id } = currentMembership(request);
    const accountIds = query.account_id
      ? [usableAccount(ctx, request, query.account_id).id]
      : usableAccounts(ctx, org_id, user_id).map((account) => account.id);
    const filter: Filter<ThreadRecord> = {
      org_id,
      account_id: { in: accountIds },
      ...folderFilter(query.folder),
      ...(query.is_unread !== undefined ? { is_unread: query.is_unread } : {}),
    };
    // Newest first; the id breaks ties so that pages never repeat or skip a thread.
    const orderBy: Array<[keyof ThreadRecord & string, 'desc']> = [
      ['last_message_at', 'desc'],
      ['id', 'desc'],
    ];
    const term = query.search?.toLowerCase();
    if (!term) {
      return threads(ctx)
        .where(filter, { orderBy, limit: query.limit, offset: query.offset })
        .map(threadView);
    }
    return threads(ctx)
      .where(filter, { orderBy })
      .filter((thread) => matches(thread, term))
      .slice(query.offset, query.offset + query.limit)
      .map(threadView);
  });

  app.get<ThreadParams>(base, member, async (request) => threadView(usableThread(ctx, request)));

  app.get<ThreadParams>(`${base}/messages`, member, async (request) => {
    const thread = usableThread(ctx, request);
    const paging = parseInput(field.offsetQuery(200, 500), request.query, 'query');
    return messages(ctx)
      .where(
        { thread_id: thread.id },
        { orderBy: ['received_at'], limit: paging.limit, offset: paging.offset },
      )
      .map(messageView);
  });

  app.post<ThreadParams>(`${base}/star`, member, async (request) => {
    const thread = usableThread(ctx, request);
    return threadView(changeThread(ctx, thread, { is_starred: !thread.is_starred }));
  });

  app.post<ThreadParams>(`${base}/read`, member, async (request) => {
    const thread = usableThread(ctx, request);
    const changed = changeThread(ctx, thread, { is_unread: false });
    if (thread.is_unread) {
      const account = accounts(ctx).require(thread.account_id, 'No mail account has this id.');
      ctx.hub.emitToMany(audience(ctx, account), 'email_read', {
        thread_id: thread.id,
        account_id: thread.account_id,
      });
    }
    return threadView(changed);
  });

  app.post<ThreadParams>(`${base}/unread`, member, async (request) =>
    threadView(changeThread(ctx, usableThread(ctx, request), { is_unread: true })),
  );

  app.post<ThreadParams>(`${base}/archive`, member, async (request) =>
    threadView(changeThread(ctx, usableThread(ctx, request), { place: 'archived' })),
  );

  app.delete<ThreadParams>(base, member, async (request, reply) => {
    const thread = usableThread(ctx, request);
    ctx.store.transaction(() => {
      attachments(ctx).deleteWhere({ thread_id: thread.id });
      notes(ctx).deleteWhere({ thread_id: thread.id });
      messages(ctx).deleteWhere({ thread_id: thread.id });
      threads(ctx).delete(thread.id);
    });
    return reply.code(204).send();
  });

  app.put<ThreadParams>(`${base}/labels`, member, async (request) => {
    const { labels } = parseInput(LabelsBody, request.body);
    const unique = [...new Set(labels)];
    return threadView(changeThread(ctx, usableThread(ctx, request), { labels: unique }));
  });

  app.post<ThreadParams>(`${base}/assign`, member, async (request) => {
    const thread = usableThread(ctx, request);
    const { assigned_to } = parseInput(AssignBody, request.body);
    const account = accounts(ctx).require(thread.account_id, 'No mail account has this id.');
    if (assigned_to !== null && !canUse(ctx, account, assigned_to)) {
      throw badRequest('Threads can be assigned only to members who can read this mailbox.');
    }
    const changed = changeThread(ctx, thread, { assigned_to, status: 'pending' });
    ctx.hub.emitToMany(audience(ctx, account), 'email_assigned', {
      thread_id: thread.id,
      account_id: thread.account_id,
      assigned_to,
    });
    return threadView(changed);
  });

  app.put<ThreadParams>(`${base}/status`, member, async (request) => {
    const { status } = parseInput(StatusBody, request.body);
    return threadView(changeThread(ctx, usableThread(ctx, request), { status }));
  });

  app.get<ThreadParams>(`${base}/comments`, member, async (request) => {
    const thread = usableThread(ctx, request);
    return notes(ctx)
      .where({ thread_id: thread.id }, { orderBy: ['created_at'] })
      .map(noteView);
  });

  app.post<ThreadParams>(`${base}/comments`, member, async (request, reply) => {
    const thread = usableThread(ctx, request);
    const { body } = parseInput(NoteBody, request.body);
    const note = notes(ctx).insert({
      id: ctx.store.newId(),
      thread_id: thread.id,
      org_id: thread.org_id,
      user_id: currentUser(request).id,
      body,
      created_at: ctx.clock.iso(),
    });
    return reply.code(201).send(noteView(note));
  });

  app.get<{ Params: { orgId: string } }>('/mail/orgs/:orgId/unread', member, async (request) => {
    const { org_id, user_id } = currentMembership(request);
    const accountIds = usableAccounts(ctx, org_id, user_id).map((account) => account.id);
    return {
      unread_count: threads(ctx).count({
        org_id,
        account_id: { in: accountIds },
        is_unread: true,
        place: { ne: 'archived' },
      }),
    };
  });

  app.get<{ Params: { orgId: string; messageId: string } }>(
    '/mail/orgs/:orgId/messages/:messageId/attachments',
    member,
    async (request) => {
      const message = messages(ctx).get(request.params.messageId);
      if (!message) throw notFound('No mail message has this id.');
      usableThread(ctx, request, message.thread_id);
      return attachments(ctx).where({ message_id: message.id }).map(attachmentView);
    },
  );

  app.get<{ Params: { orgId: string; attachmentId: string } }>(
    '/mail/orgs/:orgId/attachments/:attachmentId/download',
    member,
    async (request, reply) => {
      const attachment = attachments(ctx).get(request.params.attachmentId);
      if (!attachment) throw notFound('No attachment has this id.');
      usableThread(ctx, request, attachment.thread_id);
      const bytes =
        mediaFiles(ctx).get(attachment.media_id) && ctx.store.blobs.get(attachment.media_id);
      if (!bytes) throw new HttpError(410, 'The contents of this attachment are no longer stored.');
      const name = downloadName(attachment.file_name);
      const ascii = name.replace(/[^\x20-\x7e]/g, '_').replace(/[\\"]/g, '_');
      return reply
        .header('Content-Type', attachment.mime_type || 'application/octet-stream')
        .header('Content-Length', bytes.length)
        .header(
          'Content-Disposition',
          `attachment; filename="${ascii}"; filename*=UTF-8''${encodeURIComponent(name)}`,
        )
        .header('X-Content-Type-Options', 'nosniff')
        .header('Content-Security-Policy', "sandbox; default-src 'none'")
        .header('Cache-Control', 'private, no-store')
        .send(bytes);
    },
  );

  app.get('/mail/contacts/search', async (request) => {
    const { q } = parseInput(SearchQuery, request.query, 'query');
    return recipientSuggestions(ctx, currentUser(request).id, (q ?? '').toLowerCase());
  });
}

/** Addresses the user's readable mailboxes have exchanged mail with, the most frequent first. */
function recipientSuggestions(ctx: ServiceContext, userId: string, term: string) {
  const usable = accounts(ctx)
    .all()
    .filter((account) => canUse(ctx, account, userId));
  const own = new Set(usable.map((account) => account.email_address));
  const byAddress = new Map<
    string,
    { display_name: string; email_address: string; interaction_count: number }
  >();
  for (const entry of correspondents(ctx).where({
    account_id: { in: usable.map((account) => account.id) },
  })) {
    if (own.has(entry.email_address)) continue;
    if (
      term &&
      !entry.email_address.includes(term) &&
      !entry.display_name.toLowerCase().includes(term)
    ) {
      continue;
    }
    const known = byAddress.get(entry.email_address);
    byAddress.set(entry.email_address, {
      display_name: known?.display_name || entry.display_name,
      email_address: entry.email_address,
      interaction_count: (known?.interaction_count ?? 0) + entry.interaction_count,
    });
  }
  return [...byAddress.values()]
    .sort(
      (a, b) =>
        b.interaction_count - a.interaction_count || a.email_address.localeCompare(b.email_address),
    )
    .slice(0, 10);
}
