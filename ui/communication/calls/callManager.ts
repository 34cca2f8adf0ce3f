import type { RealtimeEvent } from '../../core/realtime/realtimeChannel';
import { newCall, release, snapshotOf, stopTracks, type Call } from './callRecord';
import type { CallListener, CallSnapshot, CallTones, CallType } from './callTypes';
import { candidateText, descriptionText, readCandidate, readDescription } from './descriptions';

/** How long a call the other side ended stays on screen as "Call ended". */
export const ENDED_CARD_MS = 3000;

/** Remote candidates kept while the remote description is not set yet; later ones are dropped. */
export const MAX_WAITING_CANDIDATES = 200;

export interface CallManagerDependencies {
  send: (message: RealtimeEvent) => boolean;
  createPeerConnection: (configuration: RTCConfiguration) => RTCPeerConnection;
  getUserMedia: (constraints: MediaStreamConstraints) => Promise<MediaStream>;
  /** An empty stream that gathers the peer's tracks. */
  createMediaStream: () => MediaStream;
  iceServers: () => RTCIceServer[];
  tones: CallTones;
  now: () => number;
  setTimeout: (run: () => void, ms: number) => unknown;
  clearTimeout: (timer: unknown) => void;
}

export interface StartCallOptions {
  callId: string;
  callType: CallType;
  peerId: string;
  peerName: string;
  /** Marks the offer as a call of this group. */
  group?: string;
  conversationId?: string;
}

const clip = (text: string): string => (text.length > 120 ? `${text.slice(0, 120)}...` : text);

/**
 * The client's one call at a time: places and answers calls over a peer connection, signals
 * through the realtime channel, plays the call's tones and tells observers of every change.
 */
export function createCallManager(deps: CallManagerDependencies) {
  let current: Call | null = null;
  let snapshot: CallSnapshot | null = null;
  const listeners = new Set<CallListener>();

  const live = (call: Call): boolean => current === call;

  function notify(): void {
    snapshot = current === null ? null : snapshotOf(current);
    for (const listener of [...listeners]) {
      try {
        listener(snapshot);
      } catch (error) {
        console.error('[Calls] Call observer failed:', error);
      }
    }
  }

  const send = (type: string, payload: Record<string, unknown>): boolean =>
    deps.send({ type, payload });

  const hangUp = (call: Call): void => {
    send('call_hangup', { call_id: call.callId });
  };

  /** Clears the call at once, with the end tone when it was still going. */
  function cleanup(): void {
    deps.tones.stopAll();
    const call = current;
    if (call === null) return;
    if (call.status !== 'ended') deps.tones.playEnd();
    release(call, deps.clearTimeout);
    current = null;
    notify();
  }

  function endCall(): void {
    const call = current;
    if (call === null) return;
    if (call.status !== 'ended') hangUp(call);
    cleanup();
  }

  function addRemoteCandidate(peer: RTCPeerConnection, candidate: RTCIceCandidateInit) {
    return peer.addIceCandidate(candidate).catch((error: unknown) => {
      console.error('Failed to add ICE candidate:', error);
    });
  }

  /** Applies the candidates that waited for the remote description. */
  async function applyWaitingCandidates(call: Call, peer: RTCPeerConnection): Promise<void> {
    call.remoteDescribed = true;
    const waiting = call.waitingCandidates;
    call.waitingCandidates = [];
    await Promise.all(waiting.map((candidate) => addRemoteCandidate(peer, candidate)));
  }

  function openPeer(call: Call, stream: MediaStream): RTCPeerConnection {
    const peer = deps.createPeerConnection({ iceServers: deps.iceServers() });
    call.peer = peer;
    call.remoteStream = deps.createMediaStream();
    peer.onicecandidate = (event) => {
      if (!live(call) || event.candidate === null) return;
      const text = candidateText(event.candidate);
      if (call.direction === 'outgoing' && !call.offerSent) call.unsentCandidates.push(text);
      else send('ice_candidate', { call_id: call.callId, candidate: text });
    };
    peer.ontrack = (event) => {
      const remote = call.remoteStream;
      if (!live(call) || remote === null) return;
      const source = event.streams[0];
      const held = remote.getTracks();
      for (const track of source === undefined ? [event.track] : source.getTracks()) {
        if (!held.includes(track)) remote.addTrack(track);
      }
      if (call.status !== 'active') {
        call.status = 'active';
        call.activeAt = deps.now();
        deps.tones.stopAll();
        deps.tones.playConnect();
      }
      notify();
    };
    peer.onconnectionstatechange = () => {
      if (!live(call)) return;
      if (peer.connectionState === 'disconnected' || peer.connectionState === 'failed') cleanup();
    };
    for (const track of stream.getTracks()) peer.addTrack(track, stream);
    return peer;
  }

  /** Captures the call's media; null (and the call ended) when that failed or the call is gone. */
  async function capture(call: Call): Promise<MediaStream | null> {
    let stream: MediaStream;
    try {
      stream = await deps.getUserMedia({ audio: true, video: call.callType === 'video' });
    } catch (error) {
      console.error('Failed to get media:', error);
      if (live(call)) endCall();
      return null;
    }
    if (!live(call)) {
      stopTracks(stream);
      return null;
    }
    call.localStream = stream;
    return stream;
  }

  return {
    /** The current call, or null; the same object until the call changes. */
    get call(): CallSnapshot | null {
      return snapshot;
    },

    onCallChange(listener: CallListener): () => void {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },

    /** Places a call; a call already running is hung up first. */
    async startCall(options: StartCallOptions): Promise<void> {
      const previous = current;
      if (previous !== null && previous.status !== 'ended') hangUp(previous);
      cleanup();
      const call = newCall({ ...options, direction: 'outgoing' }, null);
      current = call;
      notify();
      const stream = await capture(call);
      if (stream === null) return;
      const peer = openPeer(call, stream);
      notify();
      try {
        const offer = await peer.createOffer();
        if (!live(call)) return;
        await peer.setLocalDescription(offer);
        if (!live(call)) return;
        const sent = send('call_offer', {
          call_id: call.callId,
          callee_id: call.peerId,
          call_type: call.callType,
          sdp: descriptionText(offer, options.group),
          ...(options.conversationId === undefined
            ? {}
            : { conversation_id: options.conversationId }),
        });
        if (!sent) {
          console.warn('[Calls] The call could not be placed: not connected');
          cleanup();
          return;
        }
      } catch (error) {
        console.error('Failed to create offer:', error);
        if (live(call)) endCall();
        return;
      }
      call.offerSent = true;
      for (const text of call.unsentCandidates) {
        send('ice_candidate', { call_id: call.callId, candidate: text });
      }
      call.unsentCandidates = [];
      deps.tones.startRingback();
    },

    /**
     * Registers a ringing incoming call. One that comes during another call is answered busy; one
     * without a readable offer is turned down.
     */
    handleIncomingOffer(
      callId: string,
      callType: CallType,
      peerId: string,
      peerName: string,
      offer: string,
    ): void {
      if (current?.callId === callId) return;
      if (current !== null && current.status !== 'ended') {
        send('call_hangup', { call_id: callId, reason: 'busy' });
        return;
      }
      if (readDescription(offer, 'offer') === null) {
        // It could never be answered: turn it down instead of ringing.
        console.warn('[Calls] Incoming call without a readable offer declined:', clip(offer));
        send('call_hangup', { call_id: callId });
        return;
      }
      cleanup();
      current = newCall({ callId, callType, direction: 'incoming', peerId, peerName }, offer);
      notify();
      deps.tones.startRingtone();
    },

    async acceptCall(): Promise<void> {
      const call = current;
      if (call?.direction !== 'incoming' || call.status !== 'ringing') return;
      deps.tones.stopAll();
      call.status = 'connecting';
      notify();
      const stream = await capture(call);
      if (stream === null) return;
      const peer = openPeer(call, stream);
      notify();
      const offer = readDescription(call.pendingOffer ?? '', 'offer');
      call.pendingOffer = null;
      try {
        if (offer === null) throw new Error('The offer carries no session description');
        await peer.setRemoteDescription(offer);
      } catch (error) {
        console.error('Failed to set remote description:', error);
        if (live(call)) endCall();
        return;
      }
      if (!live(call)) return;
      await applyWaitingCandidates(call, peer);
      try {
        const answer = await peer.createAnswer();
        if (!live(call)) return;
        await peer.setLocalDescription(answer);
        if (!live(call)) return;
        send('call_answer', { call_id: call.callId, sdp: descriptionText(answer) });
      } catch (error) {
        console.error('Failed to create answer:', error);
        if (live(call)) endCall();
      }
    },

    rejectCall(): void {
      endCall();
    },

    endCall,

    /** The callee's answer; one for another call, a second one or an unreadable one is ignored. */
    async handleAnswer(answerText: string, callId?: string): Promise<void> {
      const call = current;
      const peer = call?.peer ?? null;
      if (call === null || peer === null || call.direction !== 'outgoing') return;
      if ((callId !== undefined && callId !== call.callId) || call.answered) return;
      const answer = readDescription(answerText, 'answer');
      if (answer === null) {
        console.warn('[Calls] Unreadable answer ignored:', clip(answerText));
        return;
      }
      call.answered = true;
      deps.tones.stopAll();
      if (call.status === 'ringing') call.status = 'connecting';
      notify();
      try {
        await peer.setRemoteDescription(answer);
      } catch (error) {
        console.error('Failed to set remote description:', error);
        return;
      }
      if (live(call)) await applyWaitingCandidates(call, peer);
    },

    /** A remote candidate; kept until the remote description is set. */
    async handleIceCandidate(text: string, callId?: string): Promise<void> {
      const call = current;
      if (call === null || call.status === 'ended') return;
      if (callId !== undefined && callId !== call.callId) return;
      const candidate = readCandidate(text);
      if (candidate === null) {
        console.warn('[Calls] Unreadable ICE candidate ignored:', clip(text));
        return;
      }
      if (call.peer === null || !call.remoteDescribed) {
        if (call.waitingCandidates.length < MAX_WAITING_CANDIDATES) {
          call.waitingCandidates.push(candidate);
        } else {
          console.warn('[Calls] Too many early ICE candidates; one dropped');
        }
        return;
      }
      await addRemoteCandidate(call.peer, candidate);
    },

    /** The peer or the service ended the call: "Call ended" shows for a while. */
    handleCallEnded(callId: string, reason?: string): void {
      const call = current;
      if (call?.callId !== callId || call.status === 'ended') return;
      if (reason === 'answered_elsewhere') {
        // Another window of this user took the call: this one just stops ringing.
        deps.tones.stopAll();
        release(call, deps.clearTimeout);
        current = null;
        notify();
        return;
      }
      deps.tones.stopAll();
      deps.tones.playEnd();
      release(call, deps.clearTimeout);
      call.status = 'ended';
      call.endedAt = deps.now();
      call.endReason = reason ?? null;
      notify();
      call.endTimer = deps.setTimeout(() => {
        if (!live(call)) return;
        current = null;
        notify();
      }, ENDED_CARD_MS);
    },

    /** Flips the microphone; true when it is now off, false when there is none. */
    toggleMute(): boolean {
      return toggleFirst(current?.localStream?.getAudioTracks()[0]);
    },

    /** Flips the camera; true when it is now off, false when there is none. */
    toggleVideo(): boolean {
      return toggleFirst(current?.localStream?.getVideoTracks()[0]);
    },
  };

  function toggleFirst(track: MediaStreamTrack | undefined): boolean {
    if (track === undefined) return false;
    track.enabled = !track.enabled;
    notify();
    return !track.enabled;
  }
}

export type CallManager = ReturnType<typeof createCallManager>;
