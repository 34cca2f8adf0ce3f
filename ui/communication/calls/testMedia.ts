// Small stand-ins for the web view's media and peer connection objects, for unit tests.

export class FakeTrack {
  enabled = true;
  stopped = false;
  constructor(readonly kind: 'audio' | 'video') {}
  stop(): void {
    this.stopped = true;
  }
}

export class FakeStream {
  constructor(readonly tracks: FakeTrack[] = []) {}
  getTracks(): FakeTrack[] {
    return [...this.tracks];
  }
  getAudioTracks(): FakeTrack[] {
    return this.tracks.filter((track) => track.kind === 'audio');
  }
  getVideoTracks(): FakeTrack[] {
    return this.tracks.filter((track) => track.kind === 'video');
  }
  addTrack(track: FakeTrack): void {
    this.tracks.push(track);
  }
}

export const asStream = (stream: FakeStream): MediaStream => stream as unknown as MediaStream;

/** A promise the test settles when it wants. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((settle, fail) => {
    resolve = settle;
    reject = fail;
  });
  return { promise, resolve, reject };
}

export class FakePeer {
  onicecandidate: ((event: { candidate: unknown }) => void) | null = null;
  ontrack: ((event: { streams: FakeStream[]; track: FakeTrack }) => void) | null = null;
  onconnectionstatechange: (() => void) | null = null;
  connectionState = 'new';
  readonly added: FakeTrack[] = [];
  readonly candidates: RTCIceCandidateInit[] = [];
  local: RTCSessionDescriptionInit | null = null;
  remote: RTCSessionDescriptionInit | null = null;
  remoteCalls = 0;
  closed = false;
  /** Makes `setRemoteDescription` fail. */
  refuseRemote = false;
  /** Holds `createOffer` until settled. */
  offerGate: Promise<void> | null = null;

  constructor(readonly configuration: RTCConfiguration) {}

  addTrack(track: FakeTrack): void {
    this.added.push(track);
  }
  async createOffer(): Promise<RTCSessionDescriptionInit> {
    if (this.offerGate !== null) await this.offerGate;
    return { type: 'offer', sdp: 'v=0 offer' };
  }
  createAnswer(): Promise<RTCSessionDescriptionInit> {
    return Promise.resolve({ type: 'answer', sdp: 'v=0 answer' });
  }
  setLocalDescription(description: RTCSessionDescriptionInit): Promise<void> {
    this.local = description;
    return Promise.resolve();
  }
  setRemoteDescription(description: RTCSessionDescriptionInit): Promise<void> {
    this.remoteCalls += 1;
    if (this.refuseRemote) return Promise.reject(new Error('refused'));
    this.remote = description;
    return Promise.resolve();
  }
  addIceCandidate(candidate: RTCIceCandidateInit): Promise<void> {
    if (this.remote === null) return Promise.reject(new Error('no remote description'));
    this.candidates.push(candidate);
    return Promise.resolve();
  }
  close(): void {
    this.closed = true;
  }

  emitCandidate(candidate: RTCIceCandidateInit | null): void {
    this.onicecandidate?.({ candidate: candidate === null ? null : { toJSON: () => candidate } });
  }
  emitTrack(stream: FakeStream): void {
    const track = stream.tracks[0] ?? new FakeTrack('audio');
    this.ontrack?.({ streams: [stream], track });
  }
  changeState(state: string): void {
    this.connectionState = state;
    this.onconnectionstatechange?.();
  }
}
