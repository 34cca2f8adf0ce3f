import { vi } from 'vitest';
import { invoke } from '../../core/bridge/invoke';
import { installTestBridge, type TestBridge } from '../../core/bridge/testBridge';
import type { FrameImage } from './framePump';
import type { FrameSurface } from './frameSurface';
import { createRemoteSupportManager, type RemoteSupportDeps } from './manager';
import type { RemoteApi } from './remoteApi';
import type { Size, Timers } from './types';

// Small stand-ins for the web view's media and connection objects, and a manager built on them.

export class FakeTrack {
  stopped = false;
  readyState: MediaStreamTrackState = 'live';
  contentHint = '';
  onended: (() => void) | null = null;
  constructor(
    readonly id: string,
    readonly kind = 'video',
    private readonly settings: MediaTrackSettings = {},
  ) {}
  getSettings(): MediaTrackSettings {
    return this.settings;
  }
  stop(): void {
    this.stopped = true;
    this.readyState = 'ended';
  }
  /** Test side: the source went away. */
  end(): void {
    this.readyState = 'ended';
    this.onended?.();
  }
}

export class FakeStream {
  readonly tracks: FakeTrack[];
  constructor(tracks: FakeTrack[] = []) {
    this.tracks = [...tracks];
  }
  getTracks(): FakeTrack[] {
    return [...this.tracks];
  }
  getVideoTracks(): FakeTrack[] {
    return this.tracks.filter((track) => track.kind === 'video');
  }
  getTrackById(id: string): FakeTrack | null {
    return this.tracks.find((track) => track.id === id) ?? null;
  }
  addTrack(track: FakeTrack): void {
    this.tracks.push(track);
  }
}

export class FakeChannel {
  readyState: RTCDataChannelState = 'connecting';
  bufferedAmount = 0;
  readonly sent: string[] = [];
  onmessage: ((event: { data: unknown }) => void) | null = null;
  onclose: (() => void) | null = null;
  constructor(
    readonly label: string,
    readonly options: RTCDataChannelInit = {},
  ) {}
  send(data: string): void {
    if (this.readyState !== 'open') throw new Error('channel not open');
    this.sent.push(data);
  }
  close(): void {
    this.readyState = 'closed';
  }
  /** Test side: a message from the other end. */
  deliver(data: unknown): void {
    this.onmessage?.({ data });
  }
}

type Description = RTCSessionDescriptionInit;

export class FakePeerConnection {
  connectionState: RTCPeerConnectionState = 'new';
  localDescription: Description | null = null;
  remoteDescription: Description | null = null;
  onicecandidate: ((event: { candidate: { toJSON(): unknown } | null }) => void) | null = null;
  ontrack: ((event: { track: FakeTrack; streams: FakeStream[] }) => void) | null = null;
  ondatachannel: ((event: { channel: FakeChannel }) => void) | null = null;
  onconnectionstatechange: (() => void) | null = null;
  readonly channels: FakeChannel[] = [];
  readonly tracks: FakeTrack[] = [];
  /** What was applied, in order: "remote:offer", "local:answer", "candidate:c1"... */
  readonly applied: string[] = [];
  closed = false;

  constructor(readonly config: RTCConfiguration) {}

  createDataChannel(label: string, options?: RTCDataChannelInit): FakeChannel {
    const channel = new FakeChannel(label, options);
    this.channels.push(channel);
    return channel;
  }
  addTrack(track: FakeTrack): void {
    this.tracks.push(track);
  }
  createOffer(): Promise<Description> {
    return Promise.resolve({ type: 'offer', sdp: 'offer-sdp' });
  }
  createAnswer(): Promise<Description> {
    return Promise.resolve({ type: 'answer', sdp: 'answer-sdp' });
  }
  setLocalDescription(description: Description): Promise<void> {
    this.localDescription = description;
    this.applied.push(`local:${description.type}`);
    return Promise.resolve();
  }
  setRemoteDescription(description: Description): Promise<void> {
    this.remoteDescription = description;
    this.applied.push(`remote:${description.type}`);
    return Promise.resolve();
  }
  addIceCandidate(candidate: RTCIceCandidateInit): Promise<void> {
    if (this.remoteDescription === null) {
      return Promise.reject(new Error('InvalidStateError: no remote description'));
    }
    this.applied.push(`candidate:${String(candidate.candidate)}`);
    return Promise.resolve();
  }
  close(): void {
    this.closed = true;
    this.connectionState = 'closed';
  }

  // Test side.
  emitCandidate(candidate: RTCIceCandidateInit): void {
    this.onicecandidate?.({ candidate: { toJSON: () => candidate } });
  }
  emitTrack(track: FakeTrack, stream: FakeStream): void {
    this.ontrack?.({ track, streams: [stream] });
  }
  emitChannel(channel: FakeChannel): void {
    this.ondatachannel?.({ channel });
  }
  changeState(state: RTCPeerConnectionState): void {
    this.connectionState = state;
    this.onconnectionstatechange?.();
  }
}

/** Timers that follow vitest's fake clock. */
export const testTimers: Timers = {
  setTimeout: (callback, ms) => setTimeout(callback, ms),
  clearTimeout: (handle) => {
    clearTimeout(handle as ReturnType<typeof setTimeout>);
  },
};

/** Lets pending promise callbacks run (bridge calls take several turns). */
export async function settle(): Promise<void> {
  for (let turn = 0; turn < 30; turn += 1) await Promise.resolve();
}

export function fakeApi() {
  return {
    createSession: vi.fn<RemoteApi['createSession']>(() =>
      Promise.resolve({ id: 's1', sessionToken: 'tok' }),
    ),
    approve: vi.fn<RemoteApi['approve']>(() => Promise.resolve({})),
    reject: vi.fn<RemoteApi['reject']>(() => Promise.resolve({})),
    end: vi.fn<RemoteApi['end']>(() => Promise.resolve({})),
    setControl: vi.fn<RemoteApi['setControl']>(() => Promise.resolve({})),
    signal: vi.fn<RemoteApi['signal']>(() => Promise.resolve({})),
    listSessions: vi.fn<RemoteApi['listSessions']>(() => Promise.resolve([])),
  };
}

export const SCREEN: [number, number] = [1440, 900];
/** Screenshots of a high-density screen: twice the screen's point size. */
export const FRAME: Size = { width: 2880, height: 1800 };

/**
 * A manager on fakes, with a stand-in host bridge that answers the screen size and screenshots.
 * Call `bridge.uninstall()` when done.
 */
export function managerHarness(overrides: Partial<RemoteSupportDeps> = {}) {
  const api = fakeApi();
  const bridge: TestBridge = installTestBridge({
    answers: {
      get_screen_size: SCREEN,
      capture_screen_frame: 'AAAA',
      inject_mouse_move: null,
      inject_mouse_click: null,
      inject_mouse_scroll: null,
      inject_key_event: null,
    },
  });
  const peers: FakePeerConnection[] = [];
  const surfaces: { size: Size; stream: FakeStream; drawn: FrameImage[] }[] = [];
  const decodeFrame = vi.fn((): Promise<FrameImage> => Promise.resolve({ ...FRAME }));
  const manager = createRemoteSupportManager({
    api,
    invoke,
    createPeerConnection: (config) => {
      const peer = new FakePeerConnection(config);
      peers.push(peer);
      return peer as unknown as RTCPeerConnection;
    },
    iceServers: () => [{ urls: 'stun:stun.test:19302' }],
    createSurface: (size): FrameSurface => {
      const surface = { size, stream: new FakeStream([new FakeTrack('canvas')]), drawn: [] };
      surfaces.push(surface);
      return {
        stream: surface.stream as unknown as MediaStream,
        draw: (image) => {
          (surface.drawn as FrameImage[]).push(image);
        },
      };
    },
    decodeFrame,
    createMediaStream: () => new FakeStream() as unknown as MediaStream,
    now: () => Date.now(),
    timers: testTimers,
    ...overrides,
  });
  const peer = (): FakePeerConnection => {
    const last = peers.at(-1);
    if (last === undefined) throw new Error('no peer connection was created');
    return last;
  };
  /** Host input commands in order, as "command {event}" objects. */
  const injected = () =>
    bridge.calls
      .filter((call) => call.command.startsWith('inject_'))
      .map((call): Record<string, unknown> => ({
        command: call.command,
        ...(call.args as { event: Record<string, unknown> }).event,
      }));
  return { manager, api, bridge, peers, peer, surfaces, decodeFrame, injected };
}

export type ManagerHarness = ReturnType<typeof managerHarness>;

/** Brings a harness's target session to "active", with the control channel open. */
export async function activeTarget(harness: ManagerHarness, supporter = 'Ana') {
  harness.manager.handleIncomingRequest('s1', supporter);
  await harness.manager.acceptSession();
  const channel = harness.peer().channels[0];
  if (channel === undefined) throw new Error('no control channel');
  channel.readyState = 'open';
  return channel;
}
