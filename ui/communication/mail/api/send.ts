import { api as windowApi } from '../../../core/api/client';
import type { RestClient } from '../../../core/api/restClient';
import type { EmailAddress, SendEmailInput } from '../types';

const segment = (id: string): string => encodeURIComponent(id);

/** An address as sent: the name only when there is one. */
const wireAddress = (item: EmailAddress): EmailAddress =>
  item.name !== undefined && item.name !== null && item.name.trim() !== ''
    ? { name: item.name.trim(), email: item.email }
    : { email: item.email };

/**
 * The body of a send: optional lists (Cc, Bcc, attachments) and texts (thread, answered message,
 * HTML) are left out when empty.
 */
export function sendBody(input: SendEmailInput): Record<string, unknown> {
  const body: Record<string, unknown> = {
    account_id: input.account_id,
    to_addresses: input.to_addresses.map(wireAddress),
    subject: input.subject,
    body_text: input.body_text,
  };
  if (input.thread_id) body.thread_id = input.thread_id;
  if (input.cc_addresses?.length) body.cc_addresses = input.cc_addresses.map(wireAddress);
  if (input.bcc_addresses?.length) body.bcc_addresses = input.bcc_addresses.map(wireAddress);
  if (input.body_html) body.body_html = input.body_html;
  if (input.reply_to_message_id) body.reply_to_message_id = input.reply_to_message_id;
  if (input.attachments?.length) body.attachments = input.attachments;
  return body;
}

/** Sends a mail from one of the organisation's accounts (POST /mail/orgs/{org}/send). */
export function sendEmail(orgId: string, input: SendEmailInput, client: RestClient = windowApi) {
  return client.request(`/mail/orgs/${segment(orgId)}/send`, {
    method: 'POST',
    body: JSON.stringify(sendBody(input)),
  });
}
