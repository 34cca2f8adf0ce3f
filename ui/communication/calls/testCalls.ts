// A call manager on fakes of the web view's media and connections, for unit tests.
import { vi } from 'vitest';
import type { RealtimeEvent } from '../../core/realtime/realtimeChannel';
import { createCallManager, type StartCallOptions } from './callManager';
import type { CallSnapshot, CallTones } from './callTypes';
import { asStream, FakePeer, FakeStream, FakeTrack } from './testMedia';

export const OFFER = JSON.stringify({ type: 'offer', sdp: 'v=0 remote offer' });
export const ANSWER = JSON.stringify({ type: 'answer', sdp: 'v=0 remote answer' });
export const candidate = (n: number) =>
  JSON.stringify({ candidate: `candidate:${String(n)}`, sdpMid: '0', sdpMLineIndex: 0 });

export function setup({
  connected = true,
  preparePeer = (peer: FakePeer) => peer,
}: { connected?: boolean; preparePeer?: (peer: FakePeer) => void } = {}) {
  const sent: RealtimeEvent[] = [];
  const peers: FakePeer[] = [];
  const captured: FakeStream[] = [];
  const tones: { [K in keyof CallTones]: ReturnType<typeof vi.fn> } = {
    startRingback: vi.fn(),
    startRingtone: vi.fn(),
    playConnect: vi.fn(),
    playEnd: vi.fn(),
    stopAll: vi.fn(),
  };
  let clock = 10_000;
  const getUserMedia = vi.fn((constraints: MediaStreamConstraints) => {
    const stream = new FakeStream([
      new FakeTrack('audio'),
      ...(constraints.video === true ? [new FakeTrack('video')] : []),
    ]);
    captured.push(stream);
    return Promise.resolve(asStream(stream));
  });
  const manager = createCallManager({
    send: (message) => {
      sent.push(message);
      return connected;
    },
    createPeerConnection: (configuration) => {
      const peer = new FakePeer(configuration);
      preparePeer(peer);
      peers.push(peer);
      return peer as unknown as RTCPeerConnection;
    },
    getUserMedia,
    createMediaStream: () => asStream(new FakeStream()),
    iceServers: () => [],
    tones: tones as unknown as CallTones,
    now: () => clock,
    setTimeout: (run, ms) => setTimeout(run, ms),
    clearTimeout: (timer) => {
      clearTimeout(timer as ReturnType<typeof setTimeout>);
    },
  });
  const seen: (CallSnapshot | null)[] = [];
  manager.onCallChange((call) => seen.push(call));
  const peer = (index = 0): FakePeer => {
    const found = peers[index];
    if (found === undefined) throw new Error(`no peer ${String(index)}`);
    return found;
  };
  return {
    manager,
    sent,
    peers,
    peer,
    captured,
    tones,
    getUserMedia,
    seen,
    tick: (ms: number) => (clock += ms),
    ofType: (type: string) =>
      sent.filter((message) => message.type === type).map((message) => message.payload),
  };
}

export type Harness = ReturnType<typeof setup>;

export const outgoing = (overrides: Partial<StartCallOptions> = {}): StartCallOptions => ({
  callId: 'call-1',
  callType: 'voice',
  peerId: 'u-bob',
  peerName: 'Bob',
  ...overrides,
});

export async function ringIn(h: Harness, callType: 'voice' | 'video' = 'voice', offer = OFFER) {
  h.manager.handleIncomingOffer('in-1', callType, 'u-ana', 'Ana', offer);
  await h.manager.acceptCall();
}
