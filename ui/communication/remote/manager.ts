import { createStore } from '../../core/store/createStore';
import { keepScreenResolution } from './frameSurface';
import { createInputInjector, type InputInjector } from './injector';
import { CONTROL_CHANNEL_LABEL, setUpPeer, type Peer } from './peer';
import type { CreatedSession, RemoteApi } from './remoteApi';
import { openScreenFeed, type ScreenFeedDeps } from './screenFeed';
import {
  IDLE_STATE,
  isSessionRunning,
  LOG_PREFIX,
  type ControlMessage,
  type RemoteRole,
  type RemoteSessionState,
  type SignalType,
  type Size,
} from './types';

export const DEFAULT_REASON = 'Remote technical assistance';
/** How long an error card stays before the state goes back to idle. */
export const ERROR_CARD_MS = 5000;
/** Signals kept for the target's peer connection before it exists; more are dropped. */
const MAX_WAITING_SIGNALS = 200;
/** Pointer moves are skipped while this much is still queued on the channel. */
const MAX_QUEUED_BYTES = 64 * 1024;

export const captureFailedText = (reason: string): string =>
  `Screen capture failed: ${reason}. On macOS, grant Screen Recording permission in System Settings > Privacy & Security.`;

const errorText = (error: unknown): string =>
  error instanceof Error ? error.message : String(error);

const ignore = (promise: Promise<unknown>): void => {
  promise.catch(() => undefined);
};

/** The host's [width, height] as a size, or an error when it is not two positive numbers. */
function readScreenSize(value: unknown): Size {
  if (Array.isArray(value) && value.length === 2) {
    const [width, height] = value.map((side) => Math.round(Number(side)));
    if (width !== undefined && height !== undefined && width > 0 && height > 0) {
      return { width, height };
    }
  }
  throw new Error('the screen size is unknown');
}

/** Makes a session on the service for the supporter. */
export type SessionSource = (targetUserId: string, reason: string) => Promise<CreatedSession>;

export interface RemoteSupportDeps extends ScreenFeedDeps {
  api: RemoteApi;
  createPeerConnection: (config: RTCConfiguration) => RTCPeerConnection;
  iceServers: () => RTCIceServer[];
  createMediaStream: () => MediaStream;
}

/**
 * The window's one remote support session, in either role: the supporter ("admin") who watches
 * and sends input, or the target whose screen is shared and who alone switches remote control.
 */
export function createRemoteSupportManager(deps: RemoteSupportDeps) {
  const store = createStore<RemoteSessionState>(() => ({ ...IDLE_STATE }));
  const state = () => store.getState();
  const set = (changes: Partial<RemoteSessionState>) => {
    store.setState(changes);
  };

  /** Bumped whenever a session ends: work still under way for an older one stops. */
  let epoch = 0;
  let sessionToken: string | null = null;
  let peer: Peer | null = null;
  let channel: RTCDataChannel | null = null;
  let injector: InputInjector | null = null;
  let stopFeed: (() => void) | null = null;
  let waiting: { type: string; data: unknown }[] = [];
  /** Supporter: events of a session whose id the service has not answered yet. */
  let early: { sessionId: string; apply: () => void }[] = [];
  let errorTimer: unknown = null;
  let controlRequest = 0;
  let lastSendComplaint: string | null = null;

  const relay = (type: SignalType, data: unknown): Promise<unknown> => {
    const id = state().sessionId;
    if (id === null) return Promise.reject(new Error('no session to signal for'));
    return deps.api.signal(id, type, data);
  };

  /** Stops everything the session runs; the state is the caller's to set. */
  const release = (): void => {
    epoch += 1;
    // Input first: every key and button pressed for the supporter goes up.
    injector?.dispose();
    injector = null;
    stopFeed?.();
    stopFeed = null;
    const { localStream, remoteStream } = state();
    for (const track of localStream?.getTracks() ?? []) track.stop();
    for (const track of remoteStream?.getTracks() ?? []) track.stop();
    if (channel !== null) {
      channel.onmessage = null;
      channel.onclose = null;
      channel.close();
      channel = null;
    }
    peer?.close();
    peer = null;
    waiting = [];
    early = [];
    sessionToken = null;
    lastSendComplaint = null;
    if (errorTimer !== null) deps.timers.clearTimeout(errorTimer);
    errorTimer = null;
  };

  const cleanup = (): void => {
    release();
    set({ ...IDLE_STATE });
  };

  /** Ends the session (telling the service when there is one) and shows the error card. */
  const fail = (message: string): void => {
    console.error(LOG_PREFIX, message);
    const { sessionId, peerName } = state();
    release();
    if (sessionId !== null) ignore(deps.api.end(sessionId));
    set({ ...IDLE_STATE, peerName, status: 'error', errorMessage: message });
    errorTimer = deps.timers.setTimeout(() => {
      errorTimer = null;
      if (state().status === 'error') set({ ...IDLE_STATE });
    }, ERROR_CARD_MS);
  };

  const lost = (): void => {
    const id = state().sessionId;
    if (id !== null) ignore(deps.api.end(id));
    cleanup();
  };

  const addRemoteTrack = (remote: MediaStream) => (track: MediaStreamTrack, from?: MediaStream) => {
    for (const received of from?.getTracks() ?? [track]) {
      if (remote.getTrackById(received.id) === null) remote.addTrack(received);
    }
    set({ remoteStream: remote, status: 'active', activeSince: state().activeSince ?? deps.now() });
  };

  /** The session's peer connection, created on first use in the given role. */
  const openPeer = (role: RemoteRole, ready?: Promise<unknown>): Peer => {
    if (peer !== null) return peer;
    const remote = role === 'admin' ? deps.createMediaStream() : null;
    peer = setUpPeer(deps.createPeerConnection({ iceServers: deps.iceServers() }), {
      role,
      relay,
      ...(ready ? { ready } : {}),
      onTrack: remote ? addRemoteTrack(remote) : () => undefined,
      onControlChannel: (received) => {
        channel = received;
        lastSendComplaint = null;
        received.onclose = () => {
          if (channel === received) channel = null;
        };
      },
      onLost: lost,
    });
    for (const signal of waiting.splice(0)) void peer.link.handle(signal.type, signal.data);
    return peer;
  };

  /** Target, after approval: capture, stream, and offer. Throws when capture cannot start. */
  const startSharing = async (alive: () => boolean): Promise<void> => {
    const screen = readScreenSize(await deps.invoke('get_screen_size'));
    if (!alive()) return;
    const feed = await openScreenFeed(deps, screen);
    if (!alive()) {
      feed.stop();
      return;
    }
    stopFeed = feed.stop;
    feed.onEnded = () => {
      if (alive()) fail(captureFailedText('the screen capture stopped'));
    };
    set({ localStream: feed.stream, status: 'active', activeSince: deps.now() });

    let offerSent: () => void = () => undefined;
    const ready = new Promise<void>((resolve) => {
      offerSent = resolve;
    });
    const { pc } = openPeer('target', ready);
    for (const track of feed.stream.getTracks()) {
      const sender = pc.addTrack(track, feed.stream) as RTCRtpSender | undefined;
      if (track.kind === 'video') void keepScreenResolution(sender);
    }

    const target = createInputInjector({
      invoke: deps.invoke,
      geometry: () => ({ frame: feed.frameSize(), screen }),
      timers: deps.timers,
      now: deps.now,
    });
    injector = target;
    target.setEnabled(state().controlEnabled);
    await feed.start();
    if (!alive()) return;

    const control = pc.createDataChannel(CONTROL_CHANNEL_LABEL, { ordered: true });
    channel = control;
    control.onmessage = (event: MessageEvent) => {
      target.receive(event.data);
    };
    control.onclose = () => {
      target.releaseAll();
    };
    const offer = await pc.createOffer();
    if (!alive()) return;
    await pc.setLocalDescription(offer);
    if (!alive()) return;
    await relay('offer', { type: offer.type, sdp: offer.sdp });
    offerSent();
  };

  return {
    store,

    currentState: (): RemoteSessionState => state(),

    onStateChange: (listener: (next: RemoteSessionState) => void): (() => void) =>
      store.subscribe((next) => {
        listener(next);
      }),

    /** The session token the service gave the supporter (kept, sent nowhere). */
    sessionToken: (): string | null => sessionToken,

    /**
     * Supporter: asks the target for a session. Refused while another one runs. `create` makes
     * the session on the service; by default the remote service's own call, but a module that
     * starts sessions through its own endpoint (a helpdesk ticket) passes that call instead.
     */
    requestSession: async (
      targetUserId: string,
      targetName: string,
      reason = DEFAULT_REASON,
      create: SessionSource = (target, why) => deps.api.createSession(target, why),
    ) => {
      if (isSessionRunning(state())) {
        console.warn(LOG_PREFIX, 'A session is already running; request not sent');
        return;
      }
      release();
      const mine = epoch;
      set({ ...IDLE_STATE, role: 'admin', status: 'requesting', peerName: targetName || 'User' });
      let created;
      try {
        created = await create(targetUserId, reason);
      } catch (error) {
        if (epoch === mine) fail(`Failed to create session: ${errorText(error)}`);
        return;
      }
      if (epoch !== mine) {
        // Given up while asking: the session the service made is not wanted any more.
        ignore(deps.api.end(created.id));
        return;
      }
      sessionToken = created.sessionToken;
      set({ sessionId: created.id, status: 'pending' });
      for (const event of early.splice(0)) if (event.sessionId === created.id) event.apply();
    },

    /**
     * Runs `apply` for an event of the given session: at once when it is the current session,
     * else dropped. While the supporter's request is on its way the id is not known yet, and the
     * target may already have answered: such events are kept and run once the id comes back.
     */
    whenCurrent: (sessionId: string | null, apply: () => void): void => {
      const { sessionId: current, role, status } = state();
      if (sessionId === null) return;
      if (current !== null) {
        if (sessionId === current) apply();
        return;
      }
      if (role !== 'admin' || status !== 'requesting') return;
      if (early.length < MAX_WAITING_SIGNALS) early.push({ sessionId, apply });
      else console.warn(LOG_PREFIX, 'Too many early events; one dropped');
    },

    /** Target: a supporter asks. While a session runs, the new request is declined. */
    handleIncomingRequest: (sessionId: string, supporterName: string): void => {
      const current = state();
      if (isSessionRunning(current)) {
        if (current.sessionId === sessionId) return;
        console.warn(LOG_PREFIX, 'Declined a request that came while a session is running');
        ignore(deps.api.reject(sessionId));
        return;
      }
      release();
      set({ ...IDLE_STATE, role: 'target', status: 'pending', sessionId, peerName: supporterName });
    },

    /** Target: "Allow Access". */
    acceptSession: async (): Promise<void> => {
      const { role, sessionId, status } = state();
      if (role !== 'target' || sessionId === null || status !== 'pending') return;
      const mine = epoch;
      const alive = () => epoch === mine;
      set({ status: 'connecting' });
      try {
        await deps.api.approve(sessionId);
      } catch (error) {
        if (alive()) fail(`Failed to accept session: ${errorText(error)}`);
        return;
      }
      if (!alive()) return;
      try {
        await startSharing(alive);
      } catch (error) {
        if (alive()) fail(captureFailedText(errorText(error)));
      }
    },

    /** Target: "Decline". Back to idle at once; the service's answer does not matter. */
    rejectSession: async (): Promise<void> => {
      const { role, sessionId, status } = state();
      if (role !== 'target' || sessionId === null || status !== 'pending') return;
      cleanup();
      await deps.api.reject(sessionId).catch((error: unknown) => {
        console.warn(LOG_PREFIX, 'Reject failed:', error);
      });
    },

    /** Supporter: the target allowed the session. */
    onSessionApproved: (token: string): void => {
      const { role, status } = state();
      if (role !== 'admin' || (status !== 'pending' && status !== 'connecting')) return;
      if (token !== '') sessionToken = token;
      if (status === 'pending') set({ status: 'connecting' });
      openPeer('admin');
    },

    /** A signal from the other side, applied in arrival order. */
    handleSignal: (signalType: string, data: unknown): void => {
      const { role } = state();
      if (role === null) return;
      if (peer === null && role === 'target') {
        // Before the target's connection exists; applied as soon as it does.
        if (waiting.length < MAX_WAITING_SIGNALS) waiting.push({ type: signalType, data });
        else console.warn(LOG_PREFIX, 'Too many early signals; one dropped');
        return;
      }
      void openPeer(role).link.handle(signalType, data);
    },

    /** Supporter: one control message over the data channel, when it is open. */
    sendControlMessage: (message: ControlMessage): void => {
      const complaint =
        channel === null
          ? 'No data channel'
          : channel.readyState !== 'open'
            ? `DataChannel state: ${channel.readyState}`
            : null;
      if (complaint !== null || channel === null) {
        if (complaint !== lastSendComplaint) console.warn(LOG_PREFIX, complaint);
        lastSendComplaint = complaint;
        return;
      }
      lastSendComplaint = null;
      if (message.type === 'mouse_move' && channel.bufferedAmount > MAX_QUEUED_BYTES) return;
      channel.send(JSON.stringify(message));
    },

    /** Target: switches remote control. Off takes effect at once; on once the service agreed. */
    toggleControl: async (enabled: boolean): Promise<void> => {
      const { role, sessionId, status } = state();
      if (role !== 'target' || sessionId === null) return;
      if (status !== 'connecting' && status !== 'active') return;
      const request = ++controlRequest;
      const mine = epoch;
      if (!enabled) {
        injector?.setEnabled(false);
        set({ controlEnabled: false });
      }
      try {
        await deps.api.setControl(sessionId, enabled);
      } catch (error) {
        console.error(`${LOG_PREFIX} Toggle control error:`, error);
        return;
      }
      if (!enabled || epoch !== mine || request !== controlRequest) return;
      injector?.setEnabled(true);
      set({ controlEnabled: true });
    },

    /** Supporter: the target switched remote control. The target's own switch is its truth. */
    handleControlToggled: (enabled: boolean): void => {
      if (state().role === 'admin') set({ controlEnabled: enabled });
    },

    /** Either side: "Disconnect", "Stop Sharing", or closing a card. */
    endSession: (): void => {
      const id = state().sessionId;
      if (id !== null) ignore(deps.api.end(id));
      cleanup();
    },

    /** The service ended or rejected the session. */
    handleSessionEnded: (): void => {
      if (isSessionRunning(state())) cleanup();
    },
  };
}

export type RemoteSupportManager = ReturnType<typeof createRemoteSupportManager>;
