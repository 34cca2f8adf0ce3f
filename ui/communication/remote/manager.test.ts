import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FRAME_INTERVAL_MS } from './framePump';
import { captureFailedText, ERROR_CARD_MS } from './manager';
import { CAPTURED_FRAME_RATE } from './screenFeed';
import {
  activeTarget,
  FakeStream,
  FakeTrack,
  managerHarness,
  SCREEN,
  settle,
  type ManagerHarness,
} from './testFakes';

let harness: ManagerHarness;

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  harness = managerHarness();
});
afterEach(() => {
  harness.bridge.uninstall();
  vi.useRealTimers();
});

const state = () => harness.manager.currentState();

/** Supporter: requested, approved, and the target's offer answered. */
async function connectedSupporter() {
  const { manager } = harness;
  await manager.requestSession('u-bo', 'Bo');
  manager.onSessionApproved('tok2');
  manager.handleSignal('offer', { type: 'offer', sdp: 'remote-offer' });
  await settle();
  return harness.peer();
}

describe('supporter', () => {
  it('goes requesting → pending → connecting → active, and keeps the token to itself', async () => {
    const { manager, api } = harness;
    const seen: string[] = [];
    manager.onStateChange((next) => seen.push(next.status));

    const request = manager.requestSession('u-bo', 'Bo');
    expect(state()).toMatchObject({ role: 'admin', status: 'requesting', peerName: 'Bo' });
    await request;
    expect(api.createSession).toHaveBeenCalledWith('u-bo', 'Remote technical assistance');
    expect(state()).toMatchObject({ status: 'pending', sessionId: 's1' });
    expect(manager.sessionToken()).toBe('tok');

    manager.onSessionApproved('tok2');
    expect(state().status).toBe('connecting');
    const peer = harness.peer();
    expect(peer.config.iceServers).toEqual([{ urls: 'stun:stun.test:19302' }]);

    const video = new FakeTrack('video');
    peer.emitTrack(video, new FakeStream([video]));
    expect(state().status).toBe('active');
    expect((state().remoteStream as unknown as FakeStream).getTracks()).toEqual([video]);
    expect(seen).toEqual(['requesting', 'pending', 'connecting', 'active']);
    expect(JSON.stringify(api.signal.mock.calls)).not.toContain('tok');
  });

  it('takes a session another service made (a ticket) and runs it as its own', async () => {
    const { manager, api } = harness;
    const create = vi.fn(() => Promise.resolve({ id: 's-ticket', sessionToken: 't' }));
    await manager.requestSession('u-bo', 'Bo', 'Ticket #7: VPN', create);
    expect(create).toHaveBeenCalledWith('u-bo', 'Ticket #7: VPN');
    expect(api.createSession).not.toHaveBeenCalled();
    expect(state()).toMatchObject({ role: 'admin', status: 'pending', sessionId: 's-ticket' });
  });

  it('shows the error for a failed request and goes back to idle after 5 s', async () => {
    harness.api.createSession.mockRejectedValueOnce(new Error('target offline'));
    await harness.manager.requestSession('u-bo', 'Bo');
    expect(state()).toMatchObject({
      status: 'error',
      errorMessage: 'Failed to create session: target offline',
    });
    await vi.advanceTimersByTimeAsync(ERROR_CARD_MS - 1);
    expect(state().status).toBe('error');
    await vi.advanceTimersByTimeAsync(1);
    expect(state().status).toBe('idle');
  });

  it('refuses a second request while one runs', async () => {
    await harness.manager.requestSession('u-bo', 'Bo');
    await harness.manager.requestSession('u-cy', 'Cy');
    expect(harness.api.createSession).toHaveBeenCalledTimes(1);
    expect(state().peerName).toBe('Bo');
  });

  it('ends the session the service made when the request was given up meanwhile', async () => {
    const request = harness.manager.requestSession('u-bo', 'Bo');
    harness.manager.endSession();
    await request;
    expect(harness.api.end).toHaveBeenCalledWith('s1');
    expect(state().status).toBe('idle');
  });

  it('keeps candidates that come before the offer and adds them after it, then answers', async () => {
    const { manager, api } = harness;
    await manager.requestSession('u-bo', 'Bo');
    // Candidates may overtake the offer on their way through the service.
    manager.handleSignal('ice_candidate', { candidate: 'c1', sdpMid: '0', sdpMLineIndex: 0 });
    manager.onSessionApproved('tok2');
    manager.handleSignal('ice_candidate', { candidate: 'c2' });
    manager.handleSignal('offer', { type: 'offer', sdp: 'remote-offer' });
    manager.handleSignal('ice_candidate', { candidate: 'c3' });
    await settle();

    expect(harness.peers).toHaveLength(1);
    expect(harness.peer().applied).toEqual([
      'remote:offer',
      'candidate:c1',
      'candidate:c2',
      'local:answer',
      'candidate:c3',
    ]);
    expect(api.signal).toHaveBeenCalledWith('s1', 'answer', { type: 'answer', sdp: 'answer-sdp' });
  });

  it('relays its own candidates and logs bad signals without ending the session', async () => {
    const peer = await connectedSupporter();
    peer.emitCandidate({ candidate: 'mine' });
    expect(harness.api.signal).toHaveBeenCalledWith('s1', 'ice_candidate', { candidate: 'mine' });

    harness.manager.handleSignal('offer', { sdp: 42 });
    harness.manager.handleSignal('renegotiate', {});
    await settle();
    expect(console.error).toHaveBeenCalledWith(
      '[RemoteSupport] Signal handling error:',
      expect.any(Error),
    );
    expect(state().status).toBe('connecting');
  });

  it('writes control messages only to an open channel, and logs otherwise', async () => {
    const peer = await connectedSupporter();
    const move = { type: 'mouse_move', x: 1, y: 2, ts: 3 } as const;
    harness.manager.sendControlMessage(move);
    expect(console.warn).toHaveBeenLastCalledWith('[RemoteSupport]', 'No data channel');

    const channel = new (await import('./testFakes')).FakeChannel('control');
    peer.emitChannel(channel);
    harness.manager.sendControlMessage(move);
    expect(console.warn).toHaveBeenLastCalledWith(
      '[RemoteSupport]',
      'DataChannel state: connecting',
    );
    channel.readyState = 'open';
    harness.manager.sendControlMessage(move);
    expect(channel.sent.map((text) => JSON.parse(text) as unknown)).toEqual([move]);
  });

  it('follows the target switching control, and cleans up when the connection is lost', async () => {
    const peer = await connectedSupporter();
    harness.manager.handleControlToggled(true);
    expect(state().controlEnabled).toBe(true);

    peer.changeState('failed');
    expect(peer.closed).toBe(true);
    expect(state()).toMatchObject({ status: 'idle', role: null, controlEnabled: false });
  });
});

describe('target', () => {
  it('on "Allow Access" approves, captures, streams and offers the control channel', async () => {
    const { manager, api, bridge, surfaces } = harness;
    manager.handleIncomingRequest('s1', 'Ana');
    expect(state()).toMatchObject({ role: 'target', status: 'pending', peerName: 'Ana' });

    await manager.acceptSession();
    expect(api.approve).toHaveBeenCalledWith('s1');
    expect(surfaces[0]?.size).toEqual({ width: SCREEN[0], height: SCREEN[1] });
    expect(surfaces[0]?.drawn).toHaveLength(1);
    expect(state()).toMatchObject({ status: 'active', controlEnabled: false });
    expect(state().localStream).toBe(surfaces[0]?.stream);

    const peer = harness.peer();
    expect(peer.tracks.map((track) => track.id)).toEqual(['canvas']);
    expect(peer.channels.map((channel) => [channel.label, channel.options.ordered])).toEqual([
      ['control', true],
    ]);
    expect(api.signal).toHaveBeenCalledWith('s1', 'offer', { type: 'offer', sdp: 'offer-sdp' });

    // Frames keep coming, one after the other.
    expect(bridge.callsOf('capture_screen_frame')).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(FRAME_INTERVAL_MS);
    await settle();
    expect(bridge.callsOf('capture_screen_frame')).toHaveLength(2);
  });

  it('applies an answer and candidates that came before its offer went out', async () => {
    const { manager, api } = harness;
    let approve: (value: unknown) => void = () => undefined;
    api.approve.mockReturnValueOnce(new Promise((resolve) => (approve = resolve)));
    manager.handleIncomingRequest('s1', 'Ana');
    const accepting = manager.acceptSession();
    manager.handleSignal('ice_candidate', { candidate: 'early' });
    manager.handleSignal('answer', { type: 'answer', sdp: 'their-answer' });
    approve({});
    await accepting;
    await settle();
    expect(harness.peer().applied).toEqual(['local:offer', 'remote:answer', 'candidate:early']);
  });

  it('injects only after "Enable Control", and lets held input go when control goes off', async () => {
    const { manager, api } = harness;
    const channel = await activeTarget(harness);
    const down = { type: 'mouse_click', button: 'left', action: 'down', x: 100, y: 100 };
    channel.deliver(JSON.stringify(down));
    await settle();
    expect(harness.injected()).toEqual([]);

    await manager.toggleControl(true);
    expect(api.setControl).toHaveBeenCalledWith('s1', true);
    expect(state().controlEnabled).toBe(true);
    channel.deliver(JSON.stringify(down));
    channel.deliver(JSON.stringify({ type: 'key_event', key: 'a', code: 'KeyA', action: 'down' }));
    await settle();
    expect(harness.injected()).toHaveLength(2);

    await manager.toggleControl(false);
    await settle();
    expect(harness.injected().slice(2)).toEqual([
      { command: 'inject_key_event', key: 'a', code: 'KeyA', action: 'up', modifiers: [] },
      { command: 'inject_mouse_click', button: 'left', action: 'up', x: 50, y: 50 },
    ]);
    channel.deliver(JSON.stringify(down));
    await settle();
    expect(harness.injected()).toHaveLength(4);
  });

  it('stays without control when the service refuses, or an event claims it is on', async () => {
    const { manager, api } = harness;
    await activeTarget(harness);
    api.setControl.mockRejectedValueOnce(new Error('HTTP 500'));
    await manager.toggleControl(true);
    expect(console.error).toHaveBeenCalledWith(
      '[RemoteSupport] Toggle control error:',
      expect.any(Error),
    );
    manager.handleControlToggled(true);
    expect(state().controlEnabled).toBe(false);
  });

  it('turns control off at once, even while the service is slow to answer', async () => {
    const { manager, api } = harness;
    const channel = await activeTarget(harness);
    await manager.toggleControl(true);
    api.setControl.mockReturnValueOnce(new Promise(() => undefined));
    void manager.toggleControl(false);
    expect(state().controlEnabled).toBe(false);
    channel.deliver(JSON.stringify({ type: 'mouse_scroll', dx: 0, dy: 5 }));
    await settle();
    expect(harness.injected()).toEqual([]);
  });

  it.each([
    [
      '"Stop Sharing"',
      (h: ManagerHarness) => {
        h.manager.endSession();
      },
      true,
    ],
    [
      'the end event',
      (h: ManagerHarness) => {
        h.manager.handleSessionEnded();
      },
      false,
    ],
    [
      'a lost connection',
      (h: ManagerHarness) => {
        h.peer().changeState('disconnected');
      },
      true,
    ],
  ])('on %s releases input and stops capture, stream and connection', async (_, end, putsEnd) => {
    const { manager, api, bridge, surfaces } = harness;
    const channel = await activeTarget(harness);
    await manager.toggleControl(true);
    channel.deliver(
      JSON.stringify({ type: 'key_event', key: 'Meta', code: 'MetaLeft', action: 'down' }),
    );
    await settle();

    end(harness);
    await settle();
    expect(harness.injected().at(-1)).toMatchObject({ code: 'MetaLeft', action: 'up' });
    expect(harness.peer().closed).toBe(true);
    expect(surfaces[0]?.stream.tracks.every((track) => track.stopped)).toBe(true);
    expect(state()).toMatchObject({ status: 'idle', role: null, localStream: null });
    expect(api.end).toHaveBeenCalledTimes(putsEnd ? 1 : 0);

    const captures = bridge.callsOf('capture_screen_frame').length;
    await vi.advanceTimersByTimeAsync(1000);
    expect(bridge.callsOf('capture_screen_frame')).toHaveLength(captures);
  });

  it('releases held input when the control channel closes', async () => {
    const channel = await activeTarget(harness);
    await harness.manager.toggleControl(true);
    channel.deliver(
      JSON.stringify({ type: 'mouse_click', button: 'right', action: 'down', x: 0, y: 0 }),
    );
    channel.onclose?.();
    await settle();
    expect(harness.injected()).toMatchObject([{ action: 'down' }, { action: 'up' }]);
  });

  it('ends everything before showing a capture error', async () => {
    const { manager, api, bridge } = harness;
    bridge.fail('capture_screen_frame', 'screencapture failed: not permitted');
    manager.handleIncomingRequest('s1', 'Ana');
    await manager.acceptSession();

    expect(state()).toMatchObject({
      status: 'error',
      errorMessage: captureFailedText('screencapture failed: not permitted'),
      localStream: null,
    });
    expect(harness.peer().closed).toBe(true);
    expect(harness.surfaces[0]?.stream.tracks[0]?.stopped).toBe(true);
    expect(api.end).toHaveBeenCalledWith('s1');
    expect(api.signal).not.toHaveBeenCalled();
  });

  it('shows the approval error and stays without capture when approving fails', async () => {
    harness.api.approve.mockRejectedValueOnce(new Error('session expired'));
    harness.manager.handleIncomingRequest('s1', 'Ana');
    await harness.manager.acceptSession();
    expect(state().errorMessage).toBe('Failed to accept session: session expired');
    expect(harness.bridge.callsOf('get_screen_size')).toEqual([]);
  });

  it('starts nothing when the session ends while capture is being set up', async () => {
    const { manager, bridge } = harness;
    let answerSize: (size: [number, number]) => void = () => undefined;
    bridge.respond('get_screen_size', () => new Promise((resolve) => (answerSize = resolve)));
    manager.handleIncomingRequest('s1', 'Ana');
    const accepting = manager.acceptSession();
    await settle();
    manager.handleSessionEnded();
    answerSize(SCREEN);
    await accepting;
    expect(harness.peers).toEqual([]);
    expect(harness.surfaces).toEqual([]);
    expect(state().status).toBe('idle');
  });

  describe("with the web view's own screen capture", () => {
    const captured = () => {
      const track = new FakeTrack('screen', 'video', { width: 2880, height: 1800 });
      return { track, stream: new FakeStream([track]) };
    };

    it('streams it instead of screenshots and maps pointer input by its frame size', async () => {
      const { track, stream } = captured();
      const captureScreen = vi.fn(() => Promise.resolve(stream as unknown as MediaStream));
      harness.bridge.uninstall();
      harness = managerHarness({ captureScreen, frameIntervalMs: () => 50 });
      const channel = await activeTarget(harness);

      expect(captureScreen).toHaveBeenCalledWith(20);
      expect(harness.surfaces).toEqual([]);
      expect(harness.bridge.callsOf('capture_screen_frame')).toEqual([]);
      expect(state().localStream).toBe(stream);
      expect(harness.peer().tracks).toEqual([track]);
      expect(track.contentHint).toBe('detail');

      await harness.manager.toggleControl(true);
      channel.deliver(JSON.stringify({ type: 'mouse_move', x: 1440, y: 900 }));
      await vi.advanceTimersByTimeAsync(100);
      expect(harness.injected()).toEqual([{ command: 'inject_mouse_move', x: 720, y: 450 }]);

      harness.manager.endSession();
      expect(track.stopped).toBe(true);
    });

    it('falls back to screenshots when the capture is refused', async () => {
      const captureScreen = vi.fn(() =>
        Promise.reject(new Error('NotAllowedError: Invalid state')),
      );
      harness.bridge.uninstall();
      harness = managerHarness({ captureScreen });
      await activeTarget(harness);
      expect(captureScreen).toHaveBeenCalledWith(CAPTURED_FRAME_RATE);
      expect(state().status).toBe('active');
      expect(harness.surfaces).toHaveLength(1);
      expect(harness.bridge.callsOf('capture_screen_frame')).toHaveLength(1);
    });

    it('ends the session with the capture error when the capture stops by itself', async () => {
      const { track, stream } = captured();
      harness.bridge.uninstall();
      harness = managerHarness({
        captureScreen: () => Promise.resolve(stream as unknown as MediaStream),
      });
      await activeTarget(harness);
      track.end();
      expect(state()).toMatchObject({
        status: 'error',
        errorMessage: captureFailedText('the screen capture stopped'),
      });
      expect(harness.api.end).toHaveBeenCalledWith('s1');
    });
  });

  it('declines a second request while a session runs, and the session goes on', async () => {
    const { manager, api } = harness;
    await activeTarget(harness);
    manager.handleIncomingRequest('s2', 'Eve');
    expect(api.reject).toHaveBeenCalledWith('s2');
    expect(state()).toMatchObject({ sessionId: 's1', status: 'active', peerName: 'Ana' });
    expect(harness.peer().closed).toBe(false);
  });

  it('on "Decline" sends the rejection and is idle even when it fails', async () => {
    harness.api.reject.mockRejectedValueOnce(new Error('HTTP 502'));
    harness.manager.handleIncomingRequest('s1', 'Ana');
    await harness.manager.rejectSession();
    expect(harness.api.reject).toHaveBeenCalledWith('s1');
    expect(state().status).toBe('idle');
    expect(harness.bridge.callsOf('get_screen_size')).toEqual([]);
  });
});
