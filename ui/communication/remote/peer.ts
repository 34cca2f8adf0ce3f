import { createSignalLink, type SignalLink } from './signalLink';
import { LOG_PREFIX, type RemoteRole, type SignalType } from './types';

/** Label of the data channel that carries control messages, supporter → target. */
export const CONTROL_CHANNEL_LABEL = 'control';

export interface PeerCallbacks {
  role: RemoteRole;
  /** Relays a signal to the other side; rejects when there is no session to relay for. */
  relay: (type: SignalType, data: unknown) => Promise<unknown>;
  /** Signals wait until this settles (the target's offer is out). */
  ready?: Promise<unknown>;
  /** Supporter: a received track with the stream it belongs to, if any. */
  onTrack: (track: MediaStreamTrack, stream: MediaStream | undefined) => void;
  /** Supporter: the target's control channel arrived. */
  onControlChannel: (channel: RTCDataChannel) => void;
  /** The connection was lost ("disconnected" or "failed"). */
  onLost: () => void;
}

export interface Peer {
  pc: RTCPeerConnection;
  link: SignalLink;
  close(): void;
}

/**
 * A live screen is shown as soon as it can be decoded: the receiver adds no playout delay of its
 * own on top of what the network needs.
 */
function showAtOnce(receiver: RTCRtpReceiver | undefined): void {
  if (receiver === undefined) return;
  // The standard setting where there is one, else the engine's older name for it.
  const settings = receiver as unknown as Record<string, unknown>;
  if ('jitterBufferTarget' in settings) settings.jitterBufferTarget = 0;
  else if ('playoutDelayHint' in settings) settings.playoutDelayHint = 0;
}

/**
 * Sets up one session's peer connection: local candidates go out through the relay, remote
 * signals go in through a signal link, and nothing fires once `close` was called.
 */
export function setUpPeer(pc: RTCPeerConnection, callbacks: PeerCallbacks): Peer {
  let closed = false;
  const link = createSignalLink({
    pc,
    relay: callbacks.relay,
    ...(callbacks.ready ? { ready: callbacks.ready } : {}),
  });

  pc.onicecandidate = (event) => {
    if (closed || event.candidate === null) return;
    // A candidate that does not make it is one path fewer, not a failure.
    callbacks.relay('ice_candidate', event.candidate.toJSON()).catch(() => undefined);
  };
  pc.onconnectionstatechange = () => {
    if (closed) return;
    const state = pc.connectionState;
    if (state === 'disconnected' || state === 'failed') {
      console.warn(LOG_PREFIX, `Connection ${state}; ending the session`);
      callbacks.onLost();
    }
  };
  pc.ontrack = (event) => {
    if (closed || callbacks.role !== 'admin') return;
    showAtOnce(event.receiver);
    callbacks.onTrack(event.track, event.streams[0]);
  };
  pc.ondatachannel = (event) => {
    // The target reads only the channel it opened itself; the supporter only "control".
    if (closed || callbacks.role !== 'admin' || event.channel.label !== CONTROL_CHANNEL_LABEL) {
      event.channel.close();
      return;
    }
    callbacks.onControlChannel(event.channel);
  };

  return {
    pc,
    link,
    close() {
      if (closed) return;
      closed = true;
      link.close();
      pc.onicecandidate = null;
      pc.onconnectionstatechange = null;
      pc.ontrack = null;
      pc.ondatachannel = null;
      pc.close();
    },
  };
}
