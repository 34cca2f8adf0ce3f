import { describe, expect, it } from 'vitest';
import type { ChatMessage, Conversation } from '../chat/types';
import { callHistory, callKind, searchHistory } from './history';

let counter = 0;
function message(text: string, at: string, sender = 'ana', type = 'system'): ChatMessage {
  counter += 1;
  return {
    id: `m${String(counter)}`,
    conversation_id: '',
    sender_id: sender,
    message_type: type,
    ciphertext: [],
    plaintext: text,
    created_at: at,
    updated_at: at,
  };
}

const direct = (id: string, partner: string): Conversation => ({
  id,
  conversation_type: 'direct',
  members: [{ user_id: 'me' }, { user_id: partner }],
  updated_at: '',
});

const users = {
  ana: { id: 'ana', display_name: 'Ana Lima', avatar_url: 'emoji:🦊' },
  bo: { id: 'bo', display_name: 'Bo Chen' },
};

describe('call history', () => {
  it.each([
    ['📞 Voice call · 2:05', 'voice'],
    ['📹 Video call · Missed', 'video'],
    ['Video call · Declined', 'video'],
    ['📞 call · Cancelled', 'voice'],
    ['📹 Video meeting', null],
    ['Ana joined the group', null],
  ])('reads %j as a %s call', (text, kind) => {
    expect(callKind(text)).toBe(kind);
  });

  it('makes one missed row with the count for four missed voice calls', () => {
    const messages = {
      c1: [
        message('📞 Voice call · Missed', '2026-03-01T08:00:00Z'),
        message('📞 Voice call · Missed', '2026-03-01T09:00:00Z'),
        message('hello', '2026-03-01T09:30:00Z', 'ana', 'text'),
        message('📞 Voice call · Missed', '2026-03-01T10:00:00Z'),
        message('📞 Voice call · Missed', '2026-03-01T11:00:00Z'),
      ],
    };
    const [row, ...rest] = callHistory([direct('c1', 'ana')], messages, users, 'me');
    expect(rest).toEqual([]);
    expect(row).toEqual({
      conversationId: 'c1',
      peerName: 'Ana Lima',
      avatar: 'emoji:🦊',
      group: false,
      time: '2026-03-01T11:00:00Z',
      video: false,
      missed: true,
      outgoing: false,
      count: 4,
    });
  });

  it('lists each conversation by its newest call, newest first, with direction and names', () => {
    const conversations: Conversation[] = [
      direct('c1', 'ana'),
      direct('c2', 'ghost'),
      { ...direct('c3', 'bo'), conversation_type: 'group', name: 'Design', avatar_url: 'g.png' },
      direct('c4', 'bo'),
    ];
    const messages = {
      c1: [
        message('📹 Video call · 1:00', '2026-03-01T12:00:00Z', 'me'),
        message('📞 Voice call · Declined', '2026-03-01T07:00:00Z'),
      ],
      c2: [message('📞 Voice call · 0:30', '2026-03-01T09:00:00Z')],
      c3: [message('📹 Video call · Cancelled', '2026-03-01T10:00:00Z')],
      c4: [message('no calls here', '2026-03-01T13:00:00Z')],
    };
    const rows = callHistory(conversations, messages, users, 'me');
    expect(
      rows.map((row) => [row.peerName, row.video, row.missed, row.outgoing, row.count]),
    ).toEqual([
      ['Ana Lima', true, false, true, 2],
      ['Design', true, true, false, 1],
      ['Unknown', false, false, false, 1],
    ]);
    expect(rows[1]).toMatchObject({ group: true, avatar: 'g.png' });
    expect(searchHistory(rows, '  ana ').map((row) => row.conversationId)).toEqual(['c1']);
  });
});
