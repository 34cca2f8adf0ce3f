import type { ServiceContext } from '../../core/context.ts';
import type { SearchCollection, SearchDocument } from '../../core/search.ts';
import { accounts, messages, usableAccounts } from './records.ts';

// The "emails" search collection: every message of the organisation's mailboxes, each visible
// to the members who may use its mailbox.

function plainText(text: string, html: string): string {
  if (text.trim()) return text;
  return html
    .replace(/<(script|style)[\s\S]*?<\/\1>/gi, ' ')
    .replace(/<[^>]*>/g, ' ')
    .replace(/&nbsp;/g, ' ');
}

function documents(ctx: ServiceContext, orgId: string): SearchDocument[] {
  const accountIds = accounts(ctx)
    .where({ org_id: orgId })
    .map((account) => account.id);
  return messages(ctx)
    .where({ account_id: { in: accountIds } })
    .map((message) => {
      const toAddresses = message.to_addresses.map((address) =>
        address.name ? `${address.name} <${address.email}>` : address.email,
      );
      return {
        id: message.id,
        access: message.account_id,
        document: {
          id: message.id,
          thread_id: message.thread_id,
          subject: message.subject,
          from_name: message.from_name,
          from_address: message.from_address,
          to_addresses: toAddresses,
          received_at: Math.floor(Date.parse(message.received_at) / 1000),
          has_attachments: message.has_attachments,
        },
        text: {
          subject: message.subject,
          from: `${message.from_name} ${message.from_address}`,
          to: toAddresses.join(', '),
          body: plainText(message.body_text, message.body_html),
        },
      };
    });
}

export const emailSearch: SearchCollection = {
  name: 'emails',
  sources: ['mail_accounts', 'mail_messages'],
  fields: ['subject', 'from', 'to', 'body'],
  scope: (orgId) => orgId,
  documents: (ctx, orgId) => documents(ctx, orgId),
  visibleKeys: (ctx, orgId, userId) =>
    usableAccounts(ctx, orgId, userId).map((account) => account.id),
};
