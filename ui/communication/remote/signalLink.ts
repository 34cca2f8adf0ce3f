import { LOG_PREFIX, type SignalType } from './types';

const record = (value: unknown): Record<string, unknown> | null =>
  typeof value === 'object' && value !== null && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : null;

/** A session description of the expected type from a signal's data, or null. */
export function readDescription(
  data: unknown,
  type: 'offer' | 'answer',
): RTCSessionDescriptionInit | null {
  const fields = record(data);
  if (fields === null || typeof fields.sdp !== 'string' || fields.sdp === '') return null;
  if (fields.type !== undefined && fields.type !== type) return null;
  return { type, sdp: fields.sdp };
}

/** An ICE candidate from a signal's data, with only the fields of the expected types. */
export function readCandidate(data: unknown): RTCIceCandidateInit | null {
  const fields = record(data);
  if (fields === null || typeof fields.candidate !== 'string') return null;
  const candidate: RTCIceCandidateInit = { candidate: fields.candidate };
  if (typeof fields.sdpMid === 'string') candidate.sdpMid = fields.sdpMid;
  if (typeof fields.sdpMLineIndex === 'number') candidate.sdpMLineIndex = fields.sdpMLineIndex;
  if (typeof fields.usernameFragment === 'string') {
    candidate.usernameFragment = fields.usernameFragment;
  }
  return candidate;
}

/** Candidates kept while the remote description is missing; more are refused. */
export const MAX_EARLY_CANDIDATES = 100;

export interface SignalLinkDeps {
  pc: RTCPeerConnection;
  /** Sends a signal to the other side through the service; its failures are the link's to log. */
  relay: (type: SignalType, data: unknown) => Promise<unknown>;
  /** Signals wait until this settles (the target's own offer is out). */
  ready?: Promise<unknown>;
}

/**
 * Applies the other side's signals to a peer connection strictly in arrival order. Candidates that
 * come before the remote description are kept and added right after it is set.
 */
export function createSignalLink({ pc, relay, ready = Promise.resolve() }: SignalLinkDeps) {
  let chain: Promise<unknown> = ready.catch(() => undefined);
  let closed = false;
  const isClosed = (): boolean => closed;
  const early: RTCIceCandidateInit[] = [];

  const addEarlyCandidates = async (): Promise<void> => {
    for (const candidate of early.splice(0)) await pc.addIceCandidate(candidate);
  };

  const apply = async (type: string, data: unknown): Promise<void> => {
    if (isClosed()) return;
    if (type === 'offer') {
      const offer = readDescription(data, 'offer');
      if (offer === null) throw new Error('offer without a session description');
      await pc.setRemoteDescription(offer);
      await addEarlyCandidates();
      const answer = await pc.createAnswer();
      await pc.setLocalDescription(answer);
      if (!isClosed()) await relay('answer', { type: answer.type, sdp: answer.sdp });
    } else if (type === 'answer') {
      const answer = readDescription(data, 'answer');
      if (answer === null) throw new Error('answer without a session description');
      await pc.setRemoteDescription(answer);
      await addEarlyCandidates();
    } else if (type === 'ice_candidate') {
      const candidate = readCandidate(data);
      if (candidate === null) throw new Error('candidate without a candidate line');
      if (pc.remoteDescription !== null) await pc.addIceCandidate(candidate);
      else if (early.length < MAX_EARLY_CANDIDATES) early.push(candidate);
      else throw new Error('too many candidates before the session description');
    } else {
      throw new Error(`unknown signal type ${type.slice(0, 32)}`);
    }
  };

  return {
    /** Queues one signal; returns when it (and all before it) were handled. */
    handle(type: string, data: unknown): Promise<void> {
      const next = chain.then(() => apply(type, data));
      chain = next.catch((error: unknown) => {
        if (!closed) console.error(`${LOG_PREFIX} Signal handling error:`, error);
      });
      return chain.then(() => undefined);
    },

    /** Ignores every signal from now on. */
    close(): void {
      closed = true;
      early.length = 0;
    },
  };
}

export type SignalLink = ReturnType<typeof createSignalLink>;
