import { describe, expect, it, vi } from 'vitest';
import type { Conversation } from '../chat/types';
import type { StartCallOptions } from './callManager';
import { callAvailability, callChosen, callConversation, joinMeeting } from './startCalls';

const conversation = (
  type: 'direct' | 'group',
  memberIds: string[],
  name?: string,
): Conversation => ({
  id: `conv-${type}`,
  conversation_type: type,
  name: name ?? null,
  members: memberIds.map((user_id) => ({ user_id })),
  updated_at: '2026-03-01T10:00:00Z',
});

function starter() {
  const calls: StartCallOptions[] = [];
  return {
    calls,
    manager: {
      startCall: vi.fn((options: StartCallOptions) => {
        calls.push(options);
        return Promise.resolve();
      }),
    },
  };
}

const users = { ana: { id: 'ana', display_name: 'Ana Lima' } };

describe('call buttons of a conversation', () => {
  it.each<{
    name: string;
    conversation: Conversation;
    presence: Record<string, string>;
    expected: ReturnType<typeof callAvailability>;
  }>([
    {
      name: 'direct, partner online',
      conversation: conversation('direct', ['me', 'ana']),
      presence: { ana: 'online' },
      expected: { enabled: true, voiceTitle: 'Voice call', videoTitle: 'Video call' },
    },
    {
      name: 'direct, partner away',
      conversation: conversation('direct', ['me', 'ana']),
      presence: { ana: 'away', me: 'online' },
      expected: { enabled: false, voiceTitle: 'User is offline', videoTitle: 'User is offline' },
    },
    {
      name: 'group, two others online',
      conversation: conversation('group', ['me', 'ana', 'bo', 'cy']),
      presence: { me: 'online', ana: 'online', cy: 'online', bo: 'offline' },
      expected: {
        enabled: true,
        voiceTitle: 'Group voice call (2 online)',
        videoTitle: 'Group video call (2 online)',
      },
    },
    {
      name: 'group, only the user online',
      conversation: conversation('group', ['me', 'ana']),
      presence: { me: 'online' },
      expected: {
        enabled: false,
        voiceTitle: 'No members online',
        videoTitle: 'No members online',
      },
    },
  ])('$name', ({ conversation: chat, presence, expected }) => {
    expect(callAvailability(chat, 'me', presence)).toEqual(expected);
  });
});

describe('starting calls', () => {
  it('calls a direct partner by cached name, or "User", with the conversation', () => {
    const { calls, manager } = starter();
    const chat = conversation('direct', ['me', 'ana']);
    const context = { myId: 'me', presence: { ana: 'online' } };
    expect(callConversation(chat, 'video', { ...context, users }, manager)).toBe(true);
    callConversation(chat, 'voice', { ...context, users: {} }, manager);
    expect(calls).toMatchObject([
      { callType: 'video', peerId: 'ana', peerName: 'Ana Lima', conversationId: 'conv-direct' },
      { callType: 'voice', peerId: 'ana', peerName: 'User' },
    ]);
    expect(calls[0]?.group).toBeUndefined();
    expect(calls[0]?.callId).toMatch(/^[0-9a-f-]{36}$/);
    expect(calls[1]?.callId).not.toBe(calls[0]?.callId);
  });

  it.each([
    { name: 'Design', expected: 'Design' },
    { name: undefined, expected: 'Group (4)' },
  ])('calls only the first online group member, as group "$expected"', ({ name, expected }) => {
    const { calls, manager } = starter();
    const chat = conversation('group', ['bo', 'me', 'ana', 'cy'], name);
    const presence = { bo: 'offline', ana: 'online', cy: 'online' };
    callConversation(chat, 'voice', { myId: 'me', presence, users }, manager);
    expect(calls).toEqual([
      expect.objectContaining({ peerId: 'ana', peerName: expected, group: expected }),
    ]);
  });

  it('places nothing when nobody is online', () => {
    const { manager } = starter();
    const chat = conversation('group', ['me', 'ana']);
    expect(callConversation(chat, 'voice', { myId: 'me', presence: {}, users }, manager)).toBe(
      false,
    );
    expect(manager.startCall).not.toHaveBeenCalled();
  });

  it('calls the first chosen person, named for everyone chosen', () => {
    const { calls, manager } = starter();
    const ana = { id: 'ana', display_name: 'Ana Lima' };
    const bo = { id: 'bo', display_name: 'Bo Chen' };
    callChosen([ana], 'voice', manager);
    callChosen([bo, ana], 'video', manager);
    callChosen([], 'video', manager);
    expect(calls).toEqual([
      expect.objectContaining({ peerId: 'ana', peerName: 'Ana Lima', callType: 'voice' }),
      expect.objectContaining({ peerId: 'bo', peerName: 'Group call (2)', callType: 'video' }),
    ]);
    expect(calls.every((call) => call.group === undefined)).toBe(true);
  });

  it('joins a meeting by calling its first other participant, never the user', () => {
    const { calls, manager } = starter();
    const participants = [
      { id: 'me', display_name: 'Me' },
      { id: 'bo', display_name: 'Bo' },
      { id: 'ana', display_name: 'Ana' },
    ];
    expect(joinMeeting({ title: 'Standup', participants }, 'me', manager)).toBe(true);
    expect(
      joinMeeting({ title: 'Alone', participants: participants.slice(0, 1) }, 'me', manager),
    ).toBe(false);
    expect(calls).toEqual([
      expect.objectContaining({ peerId: 'bo', peerName: 'Standup', callType: 'video' }),
    ]);
  });
});
