import { clientToFrame, videoSizeOf, type Box } from './coordinates';
import { MODIFIERS, type ControlMessage, type Modifier, type MouseButton } from './types';

/** Pixels per line and per page for wheel events that count in those units. */
const LINE_PIXELS = 40;
const PAGE_PIXELS = 800;

/** Primary → "left", secondary → "right", any other → "middle". */
export function buttonName(button: number): MouseButton {
  if (button === 0) return 'left';
  if (button === 2) return 'right';
  return 'middle';
}

interface ModifierKeys {
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  metaKey: boolean;
}

/** The held modifiers, in the fixed order of control messages. */
export function heldModifiers(event: ModifierKeys): Modifier[] {
  const held: Record<Modifier, boolean> = {
    ctrl: event.ctrlKey,
    alt: event.altKey,
    shift: event.shiftKey,
    meta: event.metaKey,
  };
  return MODIFIERS.filter((name) => held[name]);
}

/** A key press or release; a release never lists modifiers. */
export function keyMessage(
  event: ModifierKeys & { key: string; code: string },
  action: 'down' | 'up',
): ControlMessage {
  return {
    type: 'key_event',
    key: event.key,
    code: event.code,
    action,
    modifiers: action === 'down' ? heldModifiers(event) : [],
  };
}

/** A wheel event's deltas in pixels, rounded. */
export function scrollMessage(event: {
  deltaX: number;
  deltaY: number;
  deltaMode: number;
}): ControlMessage {
  const unit = event.deltaMode === 1 ? LINE_PIXELS : event.deltaMode === 2 ? PAGE_PIXELS : 1;
  return {
    type: 'mouse_scroll',
    dx: Math.round(event.deltaX * unit),
    dy: Math.round(event.deltaY * unit),
  };
}

export interface VideoView {
  getBoundingClientRect(): Box;
  videoWidth: number;
  videoHeight: number;
}

/**
 * The video pixel under a pointer over the video, with the video size it counts in (the target
 * scales it into its frame), or null while the video has no area.
 */
export function framePointOver(
  video: VideoView,
  event: { clientX: number; clientY: number },
): { x: number; y: number; video_width: number; video_height: number } | null {
  const size = videoSizeOf(video);
  const point = clientToFrame(event.clientX, event.clientY, video.getBoundingClientRect(), size);
  return point === null ? null : { ...point, video_width: size.width, video_height: size.height };
}
