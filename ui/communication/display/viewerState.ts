import { imageOf } from '../chat/bodies';
import type { AttachmentDescriptor, ChatMessage } from '../chat/types';

/** Every image shared in these messages, in order: what the viewer steps through. */
export function viewerImages(messages: readonly ChatMessage[]): AttachmentDescriptor[] {
  return messages.flatMap((message) => {
    const image = imageOf(message);
    return image === null ? [] : [image];
  });
}

export const ZOOM_STEP = 0.25;
export const ZOOM_MIN = 0.25;
export const ZOOM_MAX = 5;
export const WHEEL_ZOOM_MIN = 0.1;
export const WHEEL_ZOOM_MAX = 8;

export interface ViewerState {
  index: number;
  scale: number;
  /** Degrees clockwise: 0, 90, 180 or 270. */
  rotation: number;
  /** How far the zoomed image has been dragged, in pixels. */
  x: number;
  y: number;
}

export type ViewerAction =
  | { type: 'go'; index: number; count: number }
  | { type: 'step'; by: 1 | -1; count: number }
  | { type: 'zoomIn' }
  | { type: 'zoomOut' }
  | { type: 'rotate' }
  | { type: 'reset' }
  | { type: 'wheel'; deltaY: number; ctrlKey: boolean }
  | { type: 'pan'; dx: number; dy: number };

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

export const viewerStart = (index: number): ViewerState => ({
  index,
  scale: 1,
  rotation: 0,
  x: 0,
  y: 0,
});

/**
 * The viewer's steps. Moving to another image starts it fresh (no zoom, no rotation); the keys
 * zoom in quarter steps between 25 % and 500 %, the wheel more finely between 10 % and 800 %.
 */
export function viewerReducer(state: ViewerState, action: ViewerAction): ViewerState {
  switch (action.type) {
    case 'go': {
      const index = clamp(action.index, 0, Math.max(0, action.count - 1));
      return index === state.index ? state : viewerStart(index);
    }
    case 'step':
      return viewerReducer(state, {
        type: 'go',
        index: state.index + action.by,
        count: action.count,
      });
    case 'zoomIn':
      return {
        ...state,
        scale: Math.max(state.scale, Math.min(ZOOM_MAX, state.scale + ZOOM_STEP)),
      };
    case 'zoomOut':
      return {
        ...state,
        scale: Math.min(state.scale, Math.max(ZOOM_MIN, state.scale - ZOOM_STEP)),
      };
    case 'rotate':
      return { ...state, rotation: (state.rotation + 90) % 360 };
    case 'reset':
      return viewerStart(state.index);
    case 'wheel': {
      const factor = 1 - action.deltaY * (action.ctrlKey ? 0.01 : 0.001);
      return {
        ...state,
        scale: clamp(state.scale * factor, WHEEL_ZOOM_MIN, WHEEL_ZOOM_MAX),
      };
    }
    case 'pan':
      return { ...state, x: state.x + action.dx, y: state.y + action.dy };
  }
}
