import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';
import type { Conversation } from '../chat/types';
import { CallButtons, CallMenuItems } from './CallButtons';
import { callManager } from './windowCallManager';

const group: Conversation = {
  id: 'g1',
  conversation_type: 'group',
  name: 'Design',
  members: ['me', 'ana', 'bo', 'cy'].map((user_id) => ({ user_id })),
  updated_at: '',
};

let startCall: MockInstance<typeof callManager.startCall>;
beforeEach(() => {
  startCall = vi.spyOn(callManager, 'startCall').mockResolvedValue(undefined);
});

describe('call buttons', () => {
  it('call the first online group member with the group mark', async () => {
    const presence = { bo: 'online', cy: 'online' };
    render(<CallButtons conversation={group} myId="me" presence={presence} users={{}} />);
    await userEvent.click(screen.getByRole('button', { name: 'Group video call (2 online)' }));
    expect(startCall).toHaveBeenCalledWith(
      expect.objectContaining({
        callType: 'video',
        peerId: 'bo',
        peerName: 'Design',
        group: 'Design',
        conversationId: 'g1',
      }),
    );
  });

  it('are disabled, with the reason as tooltip, while nobody is online', () => {
    render(<CallButtons conversation={group} myId="me" presence={{ me: 'online' }} users={{}} />);
    const buttons = screen.getAllByRole('button', { name: 'No members online' });
    expect(buttons).toHaveLength(2);
    for (const button of buttons) {
      expect(button).toBeDisabled();
      expect(button).toHaveAttribute('title', 'No members online');
    }
  });
});

describe('call entries of a person menu', () => {
  it('call the person by name, without a conversation, and close the menu', async () => {
    const onDone = vi.fn();
    render(
      <CallMenuItems
        userId="ana"
        user={{ id: 'ana', display_name: 'Ana Lima' }}
        online
        onDone={onDone}
      />,
    );
    await userEvent.click(screen.getByRole('menuitem', { name: 'Voice call' }));
    expect(onDone).toHaveBeenCalledOnce();
    const [options] = startCall.mock.calls[0] ?? [];
    expect(options).toMatchObject({ callType: 'voice', peerId: 'ana', peerName: 'Ana Lima' });
    expect(options).not.toHaveProperty('conversationId');
  });

  it('are disabled and marked offline unless the person is online', () => {
    render(<CallMenuItems userId="ana" user={undefined} online={false} onDone={vi.fn()} />);
    for (const name of [/^Voice call/, /^Video call/]) {
      const item = screen.getByRole('menuitem', { name });
      expect(item).toBeDisabled();
      expect(item).toHaveTextContent('offline');
    }
  });
});
