export type CallType = 'voice' | 'video';
export type CallDirection = 'outgoing' | 'incoming';
export type CallStatus = 'ringing' | 'connecting' | 'active' | 'ended';

/** What observers of the call manager see of the current call. */
export interface CallSnapshot {
  /** A random UUID chosen by the caller. */
  callId: string;
  callType: CallType;
  direction: CallDirection;
  peerId: string;
  /** A display name, a group's name, "Group call ({n})", a meeting's title, or "User". */
  peerName: string;
  status: CallStatus;
  localStream: MediaStream | null;
  remoteStream: MediaStream | null;
  /** When the first remote media arrived (ms since the epoch); null until then. */
  activeAt: number | null;
  /** When the peer or the service ended the call; null before. */
  endedAt: number | null;
  /** The service's reason for the end ("busy", say), when it gave one. */
  endReason: string | null;
  /** The first local microphone track is switched off. */
  muted: boolean;
  /** The first local camera track is switched off. */
  cameraOff: boolean;
}

export type CallListener = (call: CallSnapshot | null) => void;

/** The sounds of a call; each one is skipped silently when audio is unavailable. */
export interface CallTones {
  startRingback: () => void;
  startRingtone: () => void;
  playConnect: () => void;
  playEnd: () => void;
  /** Stops the repeating tones (ringback and ringtone). */
  stopAll: () => void;
}
