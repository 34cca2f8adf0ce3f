import type { CallSnapshot } from './callTypes';

/** Everything the call manager holds for the current call: what observers see, and more. */
export interface Call extends Omit<CallSnapshot, 'muted' | 'cameraOff'> {
  peer: RTCPeerConnection | null;
  /** Incoming calls: the caller's offer text until the user accepts. */
  pendingOffer: string | null;
  /** Outgoing calls: the answer was taken (a second one is ignored). */
  answered: boolean;
  remoteDescribed: boolean;
  /** Remote candidates that came before the remote description. */
  waitingCandidates: RTCIceCandidateInit[];
  /** Outgoing calls: local candidates found before the offer went out. */
  offerSent: boolean;
  unsentCandidates: string[];
  endTimer: unknown;
}

export const stopTracks = (stream: MediaStream | null): void => {
  for (const track of stream?.getTracks() ?? []) track.stop();
};

/** A new call, ringing. */
export function newCall(
  fields: Pick<Call, 'callId' | 'callType' | 'direction' | 'peerId' | 'peerName'>,
  pendingOffer: string | null,
): Call {
  return {
    ...fields,
    status: 'ringing',
    localStream: null,
    remoteStream: null,
    activeAt: null,
    endedAt: null,
    endReason: null,
    peer: null,
    pendingOffer,
    answered: false,
    remoteDescribed: false,
    waitingCandidates: [],
    offerSent: false,
    unsentCandidates: [],
    endTimer: null,
  };
}

/** What observers see of a call. */
export function snapshotOf(call: Call): CallSnapshot {
  const audio = call.localStream?.getAudioTracks()[0];
  const video = call.localStream?.getVideoTracks()[0];
  return {
    callId: call.callId,
    callType: call.callType,
    direction: call.direction,
    peerId: call.peerId,
    peerName: call.peerName,
    status: call.status,
    localStream: call.localStream,
    remoteStream: call.remoteStream,
    activeAt: call.activeAt,
    endedAt: call.endedAt,
    endReason: call.endReason,
    muted: audio !== undefined && !audio.enabled,
    cameraOff: video !== undefined && !video.enabled,
  };
}

/** Lets go of everything the call holds: captured media, the connection, its timer. */
export function release(call: Call, clearTimer: (timer: unknown) => void): void {
  stopTracks(call.localStream);
  call.localStream = null;
  call.remoteStream = null;
  const peer = call.peer;
  call.peer = null;
  if (peer !== null) {
    peer.onicecandidate = null;
    peer.ontrack = null;
    peer.onconnectionstatechange = null;
    try {
      peer.close();
    } catch (error) {
      console.warn('[Calls] Closing the connection failed:', error);
    }
  }
  if (call.endTimer !== null) clearTimer(call.endTimer);
  call.endTimer = null;
}
