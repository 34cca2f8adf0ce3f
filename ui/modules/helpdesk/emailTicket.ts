import type { EmailMessage, EmailThread } from '../../communication/mail';

/** Who a thread is from, as its row shows it. */
export function threadSender(thread: Pick<EmailThread, 'participants'>): string {
  const first = thread.participants[0];
  return first?.name || first?.email || 'Unknown';
}

/** The ticket description made from a thread's first message, or null when it has none. */
export function descriptionFromMessages(messages: readonly EmailMessage[]): string | null {
  const first = messages[0];
  if (first === undefined) return null;
  const from = first.from_name ? `${first.from_name} <${first.from_address}>` : first.from_address;
  const received = Date.parse(first.received_at);
  const when = Number.isNaN(received) ? first.received_at : new Date(received).toLocaleString();
  return ['[Created from email]', `From: ${from}`, `Date: ${when}`, '', first.body_text ?? '']
    .join('\n')
    .trim();
}
