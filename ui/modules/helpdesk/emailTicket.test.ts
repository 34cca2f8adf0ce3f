import { describe, expect, it } from 'vitest';
import type { EmailMessage } from '../../communication/mail';
import { descriptionFromMessages, threadSender } from './emailTicket';

const message = (fields: Partial<EmailMessage>): EmailMessage => ({
  id: 'm1',
  from_address: 'ops@acme.example',
  to_addresses: [],
  received_at: 'not a date',
  ...fields,
});

describe('ticket from e-mail', () => {
  it.each([
    [[{ name: 'Ops', email: 'ops@acme.example' }], 'Ops'],
    [[{ name: '', email: 'ops@acme.example' }], 'ops@acme.example'],
    [[], 'Unknown'],
  ])('names the sender of %j as %s', (participants, name) => {
    expect(threadSender({ participants })).toBe(name);
  });

  it('describes the first message, keeping an unreadable date as it came', () => {
    const text = descriptionFromMessages([
      message({ from_name: 'Ops', body_text: '  Scanner is down.\n\n' }),
      message({ id: 'm2', body_text: 'later' }),
    ]);
    expect(text).toBe(
      '[Created from email]\nFrom: Ops <ops@acme.example>\nDate: not a date\n\n  Scanner is down.',
    );
  });

  it('gives no description for a thread without messages', () => {
    expect(descriptionFromMessages([])).toBeNull();
  });
});
