import { describe, expect, it } from 'vitest';
import type { EmailMessage } from '../types';
import {
  answerRecipients,
  answerSubject,
  lastSegment,
  parseRecipients,
  quotedBody,
  RecipientError,
  takeSuggestion,
  type ComposeMode,
} from './recipients';

describe('parseRecipients', () => {
  it.each([
    ['a@b.co', [{ email: 'a@b.co' }]],
    ['  a@b.co ,, b@c.org ,', [{ email: 'a@b.co' }, { email: 'b@c.org' }]],
    ['Ann Lee <ann@x.io>', [{ email: 'ann@x.io', name: 'Ann Lee' }]],
    ['<ann@x.io>', [{ email: 'ann@x.io' }]],
    [
      '"Lee, Ann" <ann@x.io>, bo@x.io',
      [{ email: 'ann@x.io', name: 'Lee, Ann' }, { email: 'bo@x.io' }],
    ],
    ['Жанна <zh@пример.рф>', [{ email: 'zh@пример.рф', name: 'Жанна' }]],
    ['ann@x.io, ANN@X.IO, Ann <ann@x.io>', [{ email: 'ann@x.io' }]],
    ['', []],
    [' , ', []],
  ])('reads %j', (text, expected) => {
    expect(parseRecipients(text)).toEqual(expected);
  });

  it.each([
    ['Bob', '“Bob” has no e-mail address'],
    ['a@b.co, Bob', '“Bob” has no e-mail address'],
    ['Bob <>', '“Bob <>” has no e-mail address'],
    ['Bob <bob@>', '“bob@” is not a valid e-mail address'],
    ['bob@example', '“bob@example” is not a valid e-mail address'],
    ['a b@c.de', '“a b@c.de” is not a valid e-mail address'],
  ])('refuses %j', (text, message) => {
    expect(() => parseRecipients(text)).toThrow(RecipientError);
    expect(() => parseRecipients(text)).toThrow(message);
  });
});

describe('recipient field segments', () => {
  const suggestion = { display_name: 'Ann Lee', email_address: 'ann@x.io' };
  it.each([
    ['an', 'Ann Lee <ann@x.io>, '],
    ['bo@x.io, an', 'bo@x.io, Ann Lee <ann@x.io>, '],
    ['bo@x.io, ', 'bo@x.io, Ann Lee <ann@x.io>, '],
    ['', 'Ann Lee <ann@x.io>, '],
  ])('taking a suggestion in %j gives %j', (field, expected) => {
    expect(takeSuggestion(field, suggestion)).toBe(expected);
  });

  it('quotes a name with a comma so the field still reads back', () => {
    const field = takeSuggestion('x', { display_name: 'Lee, Ann', email_address: 'ann@x.io' });
    expect(parseRecipients(field)).toEqual([{ email: 'ann@x.io', name: 'Lee, Ann' }]);
  });

  it('writes a bare address when there is no name', () => {
    expect(takeSuggestion('a', { display_name: null, email_address: 'ann@x.io' })).toBe(
      'ann@x.io, ',
    );
  });

  it.each([
    ['', ''],
    ['an', 'an'],
    ['a@b.co,  jo ', 'jo'],
    ['a@b.co, ', ''],
  ])('the last segment of %j is %j', (field, expected) => {
    expect(lastSegment(field)).toBe(expected);
  });
});

describe('answerSubject', () => {
  it.each<[string | null, ComposeMode, string]>([
    ['Re: Fwd: RE: plan', 'reply', 'Re: plan'],
    ['plan', 'reply', 'Re: plan'],
    ['fw: FWD:re:plan', 'replyAll', 'Re: plan'],
    ['Re: plan', 'forward', 'Fwd: plan'],
    ['Re[2]: plan', 'reply', 'Re: plan'],
    ['Review: Q3', 'reply', 'Re: Review: Q3'],
    ['Plan: Re: budget', 'reply', 'Re: Plan: Re: budget'],
    [null, 'reply', 'Re:'],
  ])('%j answered as %s is %j', (subject, mode, expected) => {
    expect(answerSubject(subject, mode)).toBe(expected);
  });
});

describe('answerRecipients', () => {
  const message = (from: string, to: string[], cc: string[] = []) => ({
    from_address: from,
    from_name: null,
    to_addresses: to.map((email) => ({ email })),
    cc_addresses: cc.map((email) => ({ email })),
  });
  const emails = (list: { email: string }[]) => list.map((item) => item.email);

  it.each<[string, ReturnType<typeof message>, ComposeMode, string | null, string[], string[]]>([
    ['reply goes to the sender', message('a@x.io', ['b@x.io']), 'reply', null, ['a@x.io'], []],
    ['forward starts empty', message('a@x.io', ['b@x.io']), 'forward', null, [], []],
    [
      'reply all to A→{B, A} names each once',
      message('a@x.io', ['b@x.io', 'A@X.io']),
      'replyAll',
      null,
      ['a@x.io', 'b@x.io'],
      [],
    ],
    [
      'reply all leaves out the answering account',
      message('a@x.io', ['me@x.io', 'b@x.io'], ['c@x.io', 'ME@x.io']),
      'replyAll',
      'me@x.io',
      ['a@x.io', 'b@x.io'],
      ['c@x.io'],
    ],
    [
      'reply all keeps Cc out of To repeats',
      message('a@x.io', ['b@x.io'], ['B@x.io', 'c@x.io', 'c@x.io']),
      'replyAll',
      null,
      ['a@x.io', 'b@x.io'],
      ['c@x.io'],
    ],
    [
      'reply all to my own note to myself still has an addressee',
      message('me@x.io', ['me@x.io']),
      'replyAll',
      'me@x.io',
      ['me@x.io'],
      [],
    ],
  ])('%s', (_name, original, mode, own, to, cc) => {
    const answer = answerRecipients(original, mode, own);
    expect(emails(answer.to)).toEqual(to);
    expect(emails(answer.cc)).toEqual(cc);
  });
});

describe('quotedBody', () => {
  const original: EmailMessage = {
    id: 'm1',
    from_name: 'Ann Lee',
    from_address: 'ann@x.io',
    to_addresses: [{ email: 'b@x.io' }, { email: 'c@x.io', name: 'Cy' }],
    subject: 'plan',
    body_text: 'Line one\nLine two',
    received_at: '2026-03-01T10:00:00Z',
  };
  const date = () => 'DATE';

  it.each<[ComposeMode, string]>([
    ['reply', '---------- Original message ----------'],
    ['forward', '---------- Forwarded message ----------'],
  ])('%s quotes the original under its heading', (mode, heading) => {
    expect(quotedBody(original, mode, date)).toBe(
      [
        '',
        '',
        heading,
        'From: Ann Lee',
        'Date: DATE',
        'Subject: plan',
        'To: b@x.io, c@x.io',
        '',
        'Line one\nLine two',
      ].join('\n'),
    );
  });

  it('falls back to the address and to the HTML text when those are missing', () => {
    const body = quotedBody(
      {
        ...original,
        from_name: '',
        body_text: '',
        body_html: '<p>Hi <b>there</b></p><script>x()</script>',
      },
      'reply',
      date,
    );
    expect(body).toContain('From: ann@x.io');
    expect(body.endsWith('\nHi there')).toBe(true);
  });
});
