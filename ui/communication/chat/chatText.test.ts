import { describe, expect, it } from 'vitest';
import { encodeBody } from './codec';
import { newContacts } from './list/listFilter';
import { conversationPreview } from './list/preview';
import { conversationTitle } from './titles';
import type { ChatMessage, Conversation } from './types';
import { headerLine } from './view/headerLine';
import { pinPreview } from './view/pinPreview';

const ME = 'me-000000-user';
const users = { ana: { id: 'ana', display_name: 'Ana Mwita' } };

const direct = (partner: string, name?: string): Conversation => ({
  id: 'd',
  conversation_type: 'direct',
  name: name ?? null,
  members: [{ user_id: ME }, { user_id: partner }],
  updated_at: '2026-12-01T10:00:00Z',
});
const group: Conversation = {
  id: 'g',
  conversation_type: 'group',
  members: [{ user_id: ME }, { user_id: 'ana' }, { user_id: 'ben' }],
  updated_at: '2026-12-01T10:00:00Z',
};

function msg(text: string, sender = 'ana', type = 'text'): ChatMessage {
  return {
    id: 'm',
    conversation_id: 'c',
    sender_id: sender,
    message_type: type,
    ciphertext: encodeBody(text),
    plaintext: text,
    created_at: '2026-12-01T10:00:00Z',
    updated_at: '2026-12-01T10:00:00Z',
  };
}

describe('conversation titles', () => {
  it.each([
    ['named', direct('ana', 'Design'), 'list', 'Design'],
    ['cached partner', direct('ana'), 'list', 'Ana Mwita'],
    ['unknown partner in the list', direct('0123456789abcdef'), 'list', '@01234567'],
    ['unknown partner in the header', direct('0123456789abcdef'), 'header', 'Conversation'],
    ['unnamed group', group, 'list', 'Group (3)'],
  ] as const)('%s', (_label, conversation, place, expected) => {
    expect(conversationTitle(conversation, users, ME, place)).toBe(expected);
  });
});

describe('list previews', () => {
  const location = JSON.stringify({ lat: -6.8, lng: 39.28 });
  const file = JSON.stringify({
    attachment_id: 'a',
    file_name: 'x.png',
    file_size: 1,
    mime_type: 'image/png',
  });
  it.each([
    ['group with nothing loaded', group, [], '3 members'],
    ['group, another sender', group, [msg('Hello there')], 'Ana: Hello there'],
    ['group, own message', group, [msg('Done', ME)], 'You: Done'],
    ['group, unknown sender', group, [msg('Hi', 'ben')], 'User: Hi'],
    ['system sentence', group, [msg('Call ended', 'system', 'system')], 'Call ended'],
    ['direct, partner', direct('ana'), [msg('Hi')], 'Hi'],
    ['direct, own photo', direct('ana'), [msg(file, ME, 'image')], 'You: 📎 Photo'],
    ['location without a label', direct('ana'), [msg(location)], '📍 Location'],
  ] as const)('%s', (_label, conversation, messages, expected) => {
    expect(conversationPreview(conversation, [...messages], users, ME)).toBe(expected);
  });

  it('pins preview media by kind and cut text at 60 characters', () => {
    const video = JSON.stringify({
      attachment_id: 'v',
      file_name: 'clip.mp4',
      file_size: 1,
      mime_type: 'video/mp4',
    });
    expect(pinPreview(msg(video, 'ana', 'video'))).toBe('🎬 clip.mp4');
    expect(pinPreview(msg('x'.repeat(61)))).toBe(`${'x'.repeat(60)}...`);
    expect(pinPreview(msg(JSON.stringify({ lat: 1, lng: 2, label: 'Office' })))).toBe('📍 Office');
  });
});

describe('header line', () => {
  it.each([
    ['direct partner typing', direct('ana'), 1, {}, 'typing...'],
    ['group typing', group, 2, {}, '2 typing...'],
    [
      'group with others online',
      group,
      0,
      { ana: 'online', [ME]: 'online' },
      '3 members, 1 online',
    ],
    ['direct partner offline by default', direct('ana'), 0, {}, 'offline'],
    ['direct partner away shows no line', direct('ana'), 0, { ana: 'away' }, null],
  ] as const)('%s', (_label, conversation, typing, presence, expected) => {
    expect(headerLine(conversation, typing, presence, ME)).toBe(expected);
  });
});

it('offers as new contacts only people without a direct conversation, never the user', () => {
  const found = [{ id: ME }, { id: 'ana' }, { id: 'ben' }];
  expect(newContacts(found, [direct('ana'), group], ME).map((user) => user.id)).toEqual(['ben']);
});
