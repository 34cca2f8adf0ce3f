import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { realtime } from '../../../core/realtime/channel';
import { chatStore } from '../../chat/chatStore';
import type { CallSnapshot } from '../callTypes';
import { asStream, FakeStream, FakeTrack } from '../testMedia';
import { callManager } from '../windowCallManager';
import { CallOverlay } from './CallOverlay';
import { CallWindow } from './CallWindow';

vi.mock('../../chat/view/ConversationView', () => ({
  ConversationView: (props: { conversation: { id: string }; compact?: boolean }) => (
    <div data-testid="conversation" data-id={props.conversation.id} data-compact={props.compact} />
  ),
}));

const NOW = new Date('2026-03-05T10:00:00Z').getTime();

const snapshot = (overrides: Partial<CallSnapshot> = {}): CallSnapshot => ({
  callId: 'call-1',
  callType: 'voice',
  direction: 'outgoing',
  peerId: 'ana',
  peerName: 'Ana Lima',
  status: 'ringing',
  localStream: null,
  remoteStream: null,
  activeAt: null,
  endedAt: null,
  endReason: null,
  muted: false,
  cameraOff: false,
  ...overrides,
});

beforeEach(() => {
  vi.useFakeTimers({ shouldAdvanceTime: true });
  vi.setSystemTime(NOW);
  chatStore.getState().reset();
});
afterEach(() => {
  vi.useRealTimers();
});

const status = () => screen.getByTestId('call-status').textContent;

describe('call window', () => {
  it.each([
    [snapshot(), 'Calling...'],
    [snapshot({ direction: 'incoming', status: 'connecting' }), 'Connecting...'],
    [snapshot({ status: 'connecting' }), 'Connecting...'],
  ])('shows the waiting status %#', (call, line) => {
    render(<CallWindow call={call} />);
    expect(status()).toBe(line);
  });

  it('counts the active time every second, beside the call type', () => {
    render(<CallWindow call={snapshot({ status: 'active', activeAt: NOW - 65_000 })} />);
    act(() => {
      vi.advanceTimersByTime(1000);
    });
    expect(status()).toBe('01:06');
    expect(screen.getByText('Voice call — 01:06')).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(1000);
    });
    expect(status()).toBe('01:07');
  });

  it.each([
    { activeAt: NOW - 125_000, endedAt: NOW, duration: 'Duration: 02:05' },
    { activeAt: null, endedAt: NOW, duration: null },
  ])(
    'shows an ended call with its duration only when it was active',
    ({ activeAt, endedAt, duration }) => {
      render(<CallWindow call={snapshot({ status: 'ended', activeAt, endedAt })} />);
      expect(screen.getByText('Call ended')).toBeInTheDocument();
      expect(screen.queryByText(/^Duration/)?.textContent ?? null).toBe(duration);
      expect(screen.queryByRole('button', { name: 'End call' })).not.toBeInTheDocument();
    },
  );

  it('shows the own camera mirrored, or the camera-off picture, and switches it', async () => {
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime.bind(vi) });
    const toggle = vi.spyOn(callManager, 'toggleVideo').mockReturnValue(true);
    const local = asStream(new FakeStream([new FakeTrack('video')]));
    const call = snapshot({
      callType: 'video',
      status: 'active',
      activeAt: NOW,
      localStream: local,
    });
    const { rerender } = render(<CallWindow call={call} />);
    expect(screen.getByLabelText('Your video')).toHaveClass('-scale-x-100');
    await user.click(screen.getByRole('button', { name: 'Turn off camera' }));
    expect(toggle).toHaveBeenCalledOnce();
    rerender(<CallWindow call={{ ...call, cameraOff: true }} />);
    expect(screen.getByTestId('camera-off')).toBeInTheDocument();
    expect(screen.queryByLabelText('Your video')).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Turn on camera' })).toBeInTheDocument();
  });

  it('offers no camera button on voice calls, and mutes through the manager', async () => {
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime.bind(vi) });
    const mute = vi.spyOn(callManager, 'toggleMute').mockReturnValue(true);
    const { rerender } = render(<CallWindow call={snapshot()} />);
    expect(screen.queryByRole('button', { name: /camera/ })).not.toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Mute' }));
    expect(mute).toHaveBeenCalledOnce();
    rerender(<CallWindow call={snapshot({ muted: true })} />);
    expect(screen.getByRole('button', { name: 'Unmute' })).toHaveAttribute('aria-pressed', 'true');
  });

  it('minimises to a pill that keeps the peer audible and can end the call', async () => {
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime.bind(vi) });
    const end = vi.spyOn(callManager, 'endCall').mockImplementation(() => undefined);
    const remote = asStream(new FakeStream([new FakeTrack('audio')]));
    render(<CallWindow call={snapshot({ status: 'connecting', remoteStream: remote })} />);
    await user.click(screen.getByRole('button', { name: 'Minimize' }));
    const pill = screen.getByRole('region', { name: 'Call with Ana Lima' });
    expect(pill).toHaveTextContent('Connecting...');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(screen.getByTestId<HTMLAudioElement>('remote-audio').srcObject).toBe(remote);
    await user.click(screen.getByRole('button', { name: 'End call' }));
    expect(end).toHaveBeenCalledOnce();
    await user.click(screen.getByRole('button', { name: 'Restore' }));
    expect(screen.getByRole('dialog', { name: 'Call with Ana Lima' })).toBeInTheDocument();
  });

  it('opens the compact chat of the first direct conversation with the peer', async () => {
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime.bind(vi) });
    const members = (...ids: string[]) => ids.map((user_id) => ({ user_id }));
    chatStore.getState().setConversations([
      { id: 'group', conversation_type: 'group', members: members('me', 'ana'), updated_at: '' },
      { id: 'dm', conversation_type: 'direct', members: members('me', 'ana'), updated_at: '' },
    ]);
    const { rerender } = render(<CallWindow call={snapshot()} />);
    await user.click(screen.getByRole('button', { name: 'Open chat' }));
    const panel = screen.getByRole('complementary', { name: 'In-call chat' });
    expect(panel).toHaveTextContent('Ana LimaIn-call chat');
    expect(screen.getByTestId('conversation')).toHaveAttribute('data-id', 'dm');
    expect(screen.getByTestId('conversation')).toHaveAttribute('data-compact', 'true');

    rerender(<CallWindow call={snapshot({ peerId: 'stranger' })} />);
    expect(panel).toHaveTextContent('ChatNo conversation available');
    await user.click(screen.getByRole('button', { name: 'Close chat' }));
    expect(screen.queryByRole('complementary')).not.toBeInTheDocument();
  });
});

describe('incoming call', () => {
  it('rings with the caller and call type, and a decline hangs up', async () => {
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime.bind(vi) });
    const send = vi.spyOn(realtime, 'send').mockReturnValue(true);
    render(<CallOverlay />);
    act(() => {
      callManager.handleIncomingOffer(
        'in-1',
        'video',
        'ana',
        'Ana Lima',
        JSON.stringify({ type: 'offer', sdp: 'v=0' }),
      );
    });
    const dialog = screen.getByRole('alertdialog', { name: 'Incoming call from Ana Lima' });
    expect(dialog).toHaveTextContent('Incoming video call...');
    expect(screen.getByRole('img', { name: 'Ana Lima' })).toHaveTextContent('AL');
    await user.click(screen.getByRole('button', { name: 'Decline' }));
    expect(send).toHaveBeenCalledWith({ type: 'call_hangup', payload: { call_id: 'in-1' } });
    expect(screen.queryByRole('alertdialog')).not.toBeInTheDocument();
  });
});
