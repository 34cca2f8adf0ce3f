/** Which side of a session this window is: the supporter ("admin") or the shared screen ("target"). */
export type RemoteRole = 'admin' | 'target';

export type RemoteStatus = 'idle' | 'requesting' | 'pending' | 'connecting' | 'active' | 'error';

/** What the manager publishes; a fresh object on every change. */
export interface RemoteSessionState {
  sessionId: string | null;
  role: RemoteRole | null;
  status: RemoteStatus;
  /** The other party's name as shown. */
  peerName: string;
  /** True while the target allows remote input; off at the start of every session. */
  controlEnabled: boolean;
  /** Supporter only: the video received. */
  remoteStream: MediaStream | null;
  /** Target only: the canvas stream being sent. */
  localStream: MediaStream | null;
  errorMessage: string | null;
  /** When the session became active (milliseconds since the epoch), for the viewer's timer. */
  activeSince: number | null;
}

export const IDLE_STATE: RemoteSessionState = Object.freeze({
  sessionId: null,
  role: null,
  status: 'idle',
  peerName: '',
  controlEnabled: false,
  remoteStream: null,
  localStream: null,
  errorMessage: null,
  activeSince: null,
});

/** Whether a session occupies the window (an error card does not). */
export const isSessionRunning = (state: RemoteSessionState): boolean =>
  state.status !== 'idle' && state.status !== 'error';

export type SignalType = 'offer' | 'answer' | 'ice_candidate';

export const SIGNAL_TYPES: readonly SignalType[] = ['offer', 'answer', 'ice_candidate'];

export type MouseButton = 'left' | 'right' | 'middle';
export type PressAction = 'down' | 'up';
export type Modifier = 'ctrl' | 'alt' | 'shift' | 'meta';

/** Modifier names in the order messages list them. */
export const MODIFIERS: readonly Modifier[] = ['ctrl', 'alt', 'shift', 'meta'];

/** One data-channel message, supporter → target. Coordinates are pixels of the shared frame. */
/**
 * The size of the video the supporter pointed at, sent with pointer positions: the connection
 * may carry the frames scaled down, and the target scales the position back into its frame.
 * Absent from older supporters, whose positions are taken as frame pixels.
 */
export interface VideoSpace {
  video_width?: number;
  video_height?: number;
}

export type ControlMessage =
  | ({ type: 'mouse_move'; x: number; y: number; ts: number } & VideoSpace)
  | ({
      type: 'mouse_click';
      button: MouseButton;
      action: PressAction;
      x: number;
      y: number;
    } & VideoSpace)
  | { type: 'mouse_scroll'; dx: number; dy: number }
  | { type: 'key_event'; key: string; code: string; action: PressAction; modifiers: Modifier[] };

export interface Size {
  width: number;
  height: number;
}

/** The timer functions the session's loops use; tests hand in fake ones. */
export interface Timers {
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export const windowTimers: Timers = {
  setTimeout: (callback, ms) => window.setTimeout(callback, ms),
  clearTimeout: (handle) => {
    window.clearTimeout(handle as number);
  },
};

export const LOG_PREFIX = '[RemoteSupport]';
