import { describe, expect, it } from 'vitest';
import { outgoingHtml, planNewMessage, type NewMessageFields } from './newMessage';

const fields = (changes: Partial<NewMessageFields> = {}): NewMessageFields => ({
  orgId: 'org-1',
  accountId: 'acc-1',
  to: 'a@b.co',
  cc: '',
  bcc: '',
  subject: 'Hi',
  text: 'Hello',
  html: '<p>Hello</p>',
  attachments: [],
  ...changes,
});

describe('planNewMessage', () => {
  it.each<[string, Partial<NewMessageFields>, ReturnType<typeof planNewMessage>]>([
    ['no organisation', { orgId: null }, { kind: 'nothing' }],
    ['no account', { accountId: null }, { kind: 'nothing' }],
    ['To blank', { to: '  ' }, { kind: 'nothing' }],
    ['a blank body', { text: ' \n ' }, { kind: 'refused', message: 'Please write a message' }],
    [
      'To of commas only',
      { to: ', ,' },
      { kind: 'refused', message: 'Add at least one recipient' },
    ],
    [
      'a Cc piece without an address',
      { cc: 'x@y.co, Bob' },
      { kind: 'refused', message: '“Bob” has no e-mail address', field: 'cc' },
    ],
    [
      'a bad Bcc address',
      { bcc: 'boss@' },
      { kind: 'refused', message: '“boss@” is not a valid e-mail address', field: 'bcc' },
    ],
  ])('%s', (_name, changes, expected) => {
    expect(planNewMessage(fields(changes))).toEqual(expected);
  });

  it('leaves out empty Cc, Bcc and attachments', () => {
    const plan = planNewMessage(fields());
    expect(plan).toEqual({
      kind: 'send',
      orgId: 'org-1',
      input: {
        account_id: 'acc-1',
        to_addresses: [{ email: 'a@b.co' }],
        subject: 'Hi',
        body_text: 'Hello',
        body_html: '<p>Hello</p>',
      },
    });
  });
});

describe('outgoingHtml', () => {
  it.each([
    ['<p onclick="x()">a</p>', '<p>a</p>'],
    ['<a href="javascript:alert(1)">a</a>', '<a>a</a>'],
    ['<a href="mailto:a@b.co">a</a>', '<a href="mailto:a@b.co">a</a>'],
    ['<p>a</p><script>x()</script>', '<p>a</p>'],
    [
      '<p style="text-align: center"><span style="color: #dc2626">r</span></p>',
      '<p style="text-align: center"><span style="color: #dc2626">r</span></p>',
    ],
  ])('%s', (html, expected) => {
    expect(outgoingHtml(html)).toBe(expected);
  });
});
