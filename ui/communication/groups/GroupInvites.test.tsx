import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { realtimeDispatcher } from '../../core/realtime/dispatcher';
import { GroupInvites } from './GroupInvites';
import { createInvites } from './invites';

vi.mock('../chat/actions', () => ({
  chatActions: { reloadConversations: vi.fn() },
  NOT_CONNECTED: 'Not connected',
}));

const invite = (conversationId: string, name = 'Design Team') => ({
  conversation_id: conversationId,
  conversation_name: name,
  invited_by: { id: 'u-ana', display_name: 'Ana Lima', username: 'ana' },
  member_count: 3,
});

function setup(send = vi.fn(() => true)) {
  const reloadConversations = vi.fn();
  const invites = createInvites({ send, reloadConversations });
  render(<GroupInvites invites={invites} />);
  const event = (type: string, payload: unknown) => {
    act(() => {
      realtimeDispatcher.dispatch({ type, payload });
    });
  };
  return { send, reloadConversations, event };
}

const cards = () => screen.queryAllByRole('status');

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('group invitations', () => {
  it('shows one card per group, and ignores events that miss a field', () => {
    const { event } = setup();
    event('group_invite', invite('g1'));
    event('group_invite', invite('g1', 'Renamed'));
    for (const field of ['conversation_id', 'conversation_name', 'invited_by', 'member_count']) {
      event('group_invite', { ...invite('g-broken'), [field]: undefined });
    }
    event('group_invite', invite('g2', 'Sales'));

    expect(cards()).toHaveLength(2);
    expect(cards()[0]).toHaveTextContent('Design Team');
    expect(cards()[0]).toHaveTextContent('Ana Lima invited you · 3 members');
    expect(cards()[1]).toHaveTextContent('Sales');
  });

  it.each([
    ['Accept', 'accept_group_invite', 'Joined!'],
    ['Decline', 'decline_group_invite', 'Declined'],
  ])('%s sends the answer, then the card goes after 2 s', (button, type, shown) => {
    const { event, send, reloadConversations } = setup();
    event('group_invite', invite('g1'));
    fireEvent.click(screen.getByRole('button', { name: button }));

    expect(send).toHaveBeenCalledWith({ type, payload: { conversation_id: 'g1' } });
    expect(cards()[0]).toHaveTextContent(shown);
    expect(screen.queryByRole('button', { name: button })).not.toBeInTheDocument();

    act(() => {
      vi.advanceTimersByTime(1999);
    });
    expect(cards()).toHaveLength(1);
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(cards()).toHaveLength(0);
    expect(reloadConversations).toHaveBeenCalledTimes(1);
  });

  it('keeps the card and its buttons when the answer could not be sent', () => {
    const send = vi.fn(() => false);
    const { event } = setup(send);
    event('group_invite', invite('g1'));
    fireEvent.click(screen.getByRole('button', { name: 'Accept' }));
    act(() => {
      vi.advanceTimersByTime(5000);
    });
    const card = cards()[0] as HTMLElement;
    expect(within(card).getByRole('alert')).toHaveTextContent('Not connected');
    expect(within(card).getByRole('button', { name: 'Accept' })).toBeInTheDocument();

    send.mockReturnValue(true);
    fireEvent.click(within(card).getByRole('button', { name: 'Accept' }));
    expect(card).toHaveTextContent('Joined!');
    expect(card).not.toHaveTextContent('Not connected');
  });

  it('reloads the conversations when someone answers an invitation either way', () => {
    const { event, reloadConversations } = setup();
    event('group_invite_declined', { conversation_id: 'g1', user_id: 'u-bo' });
    expect(reloadConversations).toHaveBeenCalledTimes(1);
    event('group_invite_accepted', { conversation_id: 'g1', user_id: 'u-bo' });
    expect(reloadConversations).toHaveBeenCalledTimes(2);
  });
});
