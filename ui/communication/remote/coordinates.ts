import type { Size } from './types';

/** The size a video is taken to have until its first frame tells the real one. */
export const DEFAULT_VIDEO_SIZE: Size = Object.freeze({ width: 1920, height: 1080 });

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface Point {
  x: number;
  y: number;
}

const clamp = (value: number, low: number, high: number): number =>
  Math.min(high, Math.max(low, value));

const usable = (size: Size): boolean =>
  Number.isFinite(size.width) && Number.isFinite(size.height) && size.width > 0 && size.height > 0;

/** The video's intrinsic size, or the default while the element does not know it yet. */
export function videoSizeOf(video: { videoWidth: number; videoHeight: number }): Size {
  const size = { width: video.videoWidth, height: video.videoHeight };
  return usable(size) ? size : DEFAULT_VIDEO_SIZE;
}

/** Where a video scaled with its aspect ratio kept ("contain") shows inside its box. */
export function displayedRect(box: Box, video: Size): Box {
  const scale = Math.min(box.width / video.width, box.height / video.height);
  const width = video.width * scale;
  const height = video.height * scale;
  return {
    left: box.left + (box.width - width) / 2,
    top: box.top + (box.height - height) / 2,
    width,
    height,
  };
}

/**
 * The frame pixel under a pointer at client position (cx, cy) over a viewer box that shows the
 * video letterboxed. Positions in the bands map to the nearest edge pixel. Null while the box or
 * the video has no area.
 */
export function clientToFrame(cx: number, cy: number, box: Box, video: Size): Point | null {
  if (!usable(box) || !usable(video) || !Number.isFinite(cx) || !Number.isFinite(cy)) return null;
  const shown = displayedRect(box, video);
  const fx = clamp((cx - shown.left) / shown.width, 0, 1);
  const fy = clamp((cy - shown.top) / shown.height, 0, 1);
  return {
    x: clamp(Math.floor(fx * video.width), 0, video.width - 1),
    y: clamp(Math.floor(fy * video.height), 0, video.height - 1),
  };
}

/** A position clamped into the frame's pixels (fractions kept). */
export function clampToFrame(point: Point, frame: Size): Point {
  return {
    x: clamp(point.x, 0, frame.width - 1),
    y: clamp(point.y, 0, frame.height - 1),
  };
}

/**
 * A frame pixel as a screen point for the host's input commands: the captured image may be
 * larger than the screen's point size (a high-density display). Whole numbers inside the screen.
 */
export function frameToScreen(point: Point, frame: Size, screen: Size): Point {
  const inFrame = clampToFrame(point, frame);
  return {
    x: clamp(Math.round((inFrame.x * screen.width) / frame.width), 0, screen.width - 1),
    y: clamp(Math.round((inFrame.y * screen.height) / frame.height), 0, screen.height - 1),
  };
}
