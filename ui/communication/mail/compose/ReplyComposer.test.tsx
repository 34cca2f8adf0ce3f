import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EmailMessage, EmailThread } from '../types';
import { ReplyComposer, type ReplyMode } from './ReplyComposer';
import { account, fakeService, seedMail } from './testKit';

const thread: EmailThread = {
  id: 'th-1',
  org_id: 'org-1',
  account_id: 'acc-1',
  subject: 'Re: Fwd: RE: plan',
  participants: [{ email: 'ann@x.io', name: 'Ann' }],
  message_count: 2,
  is_unread: false,
  is_starred: false,
  labels: [],
  last_message_at: '2026-03-01T10:00:00Z',
  created_at: '2026-03-01T09:00:00Z',
  updated_at: '2026-03-01T10:00:00Z',
};

const message: EmailMessage = {
  id: 'm-2',
  message_id_header: '<m2@x.io>',
  from_name: 'Ann',
  from_address: 'ann@x.io',
  to_addresses: [{ email: 'desk@acme.co' }, { email: 'bo@x.io' }],
  cc_addresses: [{ email: 'cy@x.io' }],
  subject: 'Re: plan',
  body_text: 'See you at 10.',
  body_html: null,
  received_at: '2026-03-01T10:00:00Z',
};

function open(mode: ReplyMode) {
  const onClose = vi.fn();
  const onSent = vi.fn();
  render(
    <ReplyComposer
      thread={thread}
      message={message}
      mode={mode}
      onClose={onClose}
      onSent={onSent}
    />,
  );
  return { onClose, onSent };
}

const field = (name: string) => screen.getByRole('combobox', { name });

beforeEach(() => {
  seedMail([account({ email_address: 'desk@acme.co' })]);
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe('ReplyComposer', () => {
  it.each<[ReplyMode, string, string | null, string]>([
    ['reply', 'ann@x.io', null, 'Re: plan'],
    ['replyAll', 'ann@x.io, bo@x.io', 'cy@x.io', 'Re: plan'],
    ['forward', '', null, 'Fwd: plan'],
  ])('%s starts with To %j, Cc %j and subject %j', (mode, to, cc, subject) => {
    open(mode);
    expect(field('To')).toHaveValue(to);
    if (cc === null) expect(screen.queryByRole('combobox', { name: 'Cc' })).toBeNull();
    else expect(field('Cc')).toHaveValue(cc);
    expect(screen.getByRole('textbox', { name: 'Subject' })).toHaveValue(subject);
    const body = screen.getByRole('textbox', { name: 'Message' });
    expect((body as HTMLTextAreaElement).value.startsWith('\n\n---------- ')).toBe(true);
    expect((body as HTMLTextAreaElement).selectionStart).toBe(0);
  });

  it('sends a reply all into the thread, answering the message', async () => {
    const service = fakeService();
    const { onClose, onSent } = open('replyAll');
    const body = screen.getByRole('textbox', { name: 'Message' });
    fireEvent.change(body, { target: { value: `Thanks!${(body as HTMLTextAreaElement).value}` } });
    await userEvent.setup().click(screen.getByRole('button', { name: 'Send' }));
    await waitFor(() => {
      expect(onClose).toHaveBeenCalled();
    });
    expect(onSent).toHaveBeenCalledTimes(1);
    const [request] = service.sent('POST', '/mail/orgs/org-1/send');
    expect(request?.body).toEqual({
      account_id: 'acc-1',
      thread_id: 'th-1',
      to_addresses: [{ email: 'ann@x.io' }, { email: 'bo@x.io' }],
      cc_addresses: [{ email: 'cy@x.io' }],
      subject: 'Re: plan',
      body_text: expect.stringMatching(
        /^Thanks!\n\n---------- Original message ----------\n/,
      ) as string,
      reply_to_message_id: '<m2@x.io>',
    });
  });

  it('forwards outside the thread, to whoever is typed', async () => {
    const service = fakeService();
    open('forward');
    fireEvent.change(field('To'), { target: { value: 'Dee <dee@y.org>' } });
    await userEvent.setup().click(screen.getByRole('button', { name: 'Send' }));
    await waitFor(() => {
      expect(service.sent('POST', '/send')).toHaveLength(1);
    });
    const body = service.sent('POST', '/send')[0]?.body as Record<string, unknown>;
    expect(body.to_addresses).toEqual([{ name: 'Dee', email: 'dee@y.org' }]);
    expect(body).not.toHaveProperty('thread_id');
    expect(body).not.toHaveProperty('reply_to_message_id');
    expect(body).not.toHaveProperty('cc_addresses');
    expect(body.body_text).toContain('---------- Forwarded message ----------');
  });

  it.each([
    ['a recipient without an address', 'Bob', '“Bob” has no e-mail address', null],
    ['the service refusing', 'ann@x.io', 'Mailbox is full', 'Mailbox is full'],
    ['the service failing without words', 'ann@x.io', 'HTTP 502', ''],
  ])('keeps everything written after %s', async (_name, to, shown, refusal) => {
    const service = fakeService({
      'POST /mail/orgs/org-1/send': { status: 502, body: refusal === '' ? {} : { error: refusal } },
    });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { onClose, onSent } = open('reply');
    fireEvent.change(field('To'), { target: { value: to } });
    fireEvent.change(screen.getByRole('textbox', { name: 'Message' }), {
      target: { value: 'My answer' },
    });
    await userEvent.setup().click(screen.getByRole('button', { name: 'Send' }));
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent(shown);
    expect(screen.getByRole('textbox', { name: 'Message' })).toHaveValue('My answer');
    expect(screen.getByRole('button', { name: 'Send' })).toBeEnabled();
    expect(onClose).not.toHaveBeenCalled();
    expect(onSent).not.toHaveBeenCalled();
    if (refusal === null) {
      expect(service.sent('POST', '/send')).toHaveLength(0);
      expect(field('To')).toHaveAttribute('aria-invalid', 'true');
    }
  });

  it('cannot send with To blank, and Discard and Cancel close', async () => {
    const { onClose } = open('forward');
    expect(screen.getByRole('button', { name: 'Send' })).toBeDisabled();
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Discard' }));
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});
