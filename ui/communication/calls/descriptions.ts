// The texts that carry session descriptions and ICE candidates over the realtime channel: the
// JSON form of the web view's objects. Anything else is refused here, so callers can drop it.

export interface GroupMark {
  groupCall: true;
  group: string;
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

function parse(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/** The text of an offer or answer; an offer of a group call also names the group. */
export function descriptionText(description: RTCSessionDescriptionInit, group?: string): string {
  return JSON.stringify({
    type: description.type,
    sdp: description.sdp,
    ...(group === undefined ? {} : { groupCall: true, group }),
  });
}

/** A session description of the wanted type read from its text, or null when it is not one. */
export function readDescription(
  text: string,
  type: 'offer' | 'answer',
): RTCSessionDescriptionInit | null {
  const value = parse(text);
  if (!isRecord(value) || value.type !== type) return null;
  if (typeof value.sdp !== 'string' || value.sdp === '') return null;
  return { type, sdp: value.sdp };
}

/** The group an offer's text names, when it is marked as a group call. */
export function groupOf(text: string): string | null {
  const value = parse(text);
  if (!isRecord(value) || value.groupCall !== true) return null;
  return typeof value.group === 'string' && value.group !== '' ? value.group : null;
}

const optional = (value: unknown, type: 'string' | 'number'): boolean =>
  value === undefined || value === null || typeof value === type;

/** A remote ICE candidate read from its text, or null when the text is not one. */
export function readCandidate(text: string): RTCIceCandidateInit | null {
  const value = parse(text);
  if (!isRecord(value) || typeof value.candidate !== 'string') return null;
  if (!optional(value.sdpMid, 'string') || !optional(value.sdpMLineIndex, 'number')) return null;
  if (!optional(value.usernameFragment, 'string')) return null;
  return {
    candidate: value.candidate,
    sdpMid: (value.sdpMid as string | null | undefined) ?? null,
    sdpMLineIndex: (value.sdpMLineIndex as number | null | undefined) ?? null,
    ...(typeof value.usernameFragment === 'string'
      ? { usernameFragment: value.usernameFragment }
      : {}),
  };
}

/** The text of a local ICE candidate. */
export function candidateText(candidate: RTCIceCandidate | RTCIceCandidateInit): string {
  return JSON.stringify('toJSON' in candidate ? candidate.toJSON() : candidate);
}
