import {
  MODIFIERS,
  type ControlMessage,
  type Modifier,
  type MouseButton,
  type PressAction,
} from './types';

/** Longer data-channel messages are refused before they are parsed. */
export const MAX_MESSAGE_CHARS = 1024;
/** Longest `key` or `code` accepted ("MediaTrackPrevious", "AudioVolumeDown" are far shorter). */
export const MAX_KEY_CHARS = 32;
/** Largest wheel delta passed on, per message and axis. */
export const MAX_SCROLL_DELTA = 1000;

const BUTTONS: readonly string[] = ['left', 'right', 'middle'] satisfies MouseButton[];
const ACTIONS: readonly string[] = ['down', 'up'] satisfies PressAction[];

export type ParsedControl =
  | { ok: true; message: ControlMessage }
  /** `kind` groups refusals for logging: the message type, or what was wrong with the text. */
  | { ok: false; kind: string; reason: string };

const refuse = (kind: string, reason: string): ParsedControl => ({ ok: false, kind, reason });

const finite = (value: unknown): value is number =>
  typeof value === 'number' && Number.isFinite(value);

const textOfLength = (value: unknown, min: number): value is string =>
  typeof value === 'string' && value.length >= min && value.length <= MAX_KEY_CHARS;

/** A wheel delta as a whole number within the accepted range. */
export const clampDelta = (value: number): number =>
  Math.min(MAX_SCROLL_DELTA, Math.max(-MAX_SCROLL_DELTA, Math.round(value)));

/** Largest video side a position may be counted in. */
const MAX_VIDEO_SIDE = 16384;

/** The video size a position counts in, when the message names a sane one. */
function videoSpaceOf(fields: Record<string, unknown>): {
  video_width?: number;
  video_height?: number;
} {
  const { video_width: width, video_height: height } = fields;
  const side = (value: unknown): value is number =>
    finite(value) && Number.isInteger(value) && value > 0 && value <= MAX_VIDEO_SIDE;
  return side(width) && side(height) ? { video_width: width, video_height: height } : {};
}

/** The modifier names of a list that the client knows, once each, in their fixed order. */
function modifiersOf(value: unknown): Modifier[] {
  if (!Array.isArray(value)) return [];
  return MODIFIERS.filter((name) => value.includes(name));
}

/**
 * Reads one data-channel message on the target. Anything that is not a complete, known control
 * message is refused with the reason; coordinates stay as sent (the injector clamps them).
 */
export function parseControlMessage(data: unknown): ParsedControl {
  if (typeof data !== 'string') return refuse('binary', 'not a text message');
  if (data.length > MAX_MESSAGE_CHARS) return refuse('oversized', 'message too long');
  let value: unknown;
  try {
    value = JSON.parse(data);
  } catch {
    return refuse('malformed', 'not JSON');
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) {
    return refuse('malformed', 'not an object');
  }
  const fields = value as Record<string, unknown>;
  const type = fields.type;
  switch (type) {
    case 'mouse_move':
      if (!finite(fields.x) || !finite(fields.y)) return refuse(type, 'x and y must be numbers');
      return {
        ok: true,
        message: {
          type,
          x: fields.x,
          y: fields.y,
          ts: finite(fields.ts) ? fields.ts : 0,
          ...videoSpaceOf(fields),
        },
      };
    case 'mouse_click': {
      const { button, action, x, y } = fields;
      if (typeof button !== 'string' || !BUTTONS.includes(button)) {
        return refuse(type, 'unknown button');
      }
      if (typeof action !== 'string' || !ACTIONS.includes(action)) {
        return refuse(type, 'unknown action');
      }
      if (!finite(x) || !finite(y)) return refuse(type, 'x and y must be numbers');
      return {
        ok: true,
        message: {
          type,
          button: button as MouseButton,
          action: action as PressAction,
          x,
          y,
          ...videoSpaceOf(fields),
        },
      };
    }
    case 'mouse_scroll': {
      const { dx, dy } = fields;
      if (!finite(dx) || !finite(dy)) return refuse(type, 'dx and dy must be numbers');
      return { ok: true, message: { type, dx: clampDelta(dx), dy: clampDelta(dy) } };
    }
    case 'key_event': {
      const { key, code, action } = fields;
      if (!textOfLength(key, 1) || !textOfLength(code, 0)) return refuse(type, 'bad key or code');
      if (typeof action !== 'string' || !ACTIONS.includes(action)) {
        return refuse(type, 'unknown action');
      }
      return {
        ok: true,
        message: {
          type,
          key,
          code,
          action: action as PressAction,
          modifiers: modifiersOf(fields.modifiers),
        },
      };
    }
    default:
      return refuse(
        `type:${typeof type === 'string' ? type.slice(0, MAX_KEY_CHARS) : '?'}`,
        'unknown type',
      );
  }
}
