import { createFramePump, FRAME_INTERVAL_MS, type FrameImage } from './framePump';
import type { FrameSurface } from './frameSurface';
import type { HostInvoke } from './injector';
import { LOG_PREFIX, type Size, type Timers } from './types';

/** The shared screen as a video stream, with the size of the frames it carries. */
export interface ScreenFeed {
  readonly stream: MediaStream;
  /** The size of the frames being sent, in pixels; null before the first. */
  readonly frameSize: () => Size | null;
  /** Resolves once the first frame is there; rejects with the reason when none can be taken. */
  readonly start: () => Promise<void>;
  readonly stop: () => void;
  /** Called once if the feed stops by itself (the screen went away). */
  onEnded: (() => void) | null;
}

export interface ScreenFeedDeps {
  invoke: HostInvoke;
  /**
   * The web view's own capture of the whole screen at up to `frameRate` frames a second, or null
   * where the window does not offer it. Rejects when it is offered but fails.
   */
  captureScreen?: (frameRate: number) => Promise<MediaStream | null>;
  createSurface: (size: Size) => FrameSurface;
  decodeFrame: (base64: string) => Promise<FrameImage>;
  timers: Timers;
  now: () => number;
  /** The shortest time between frames when a setting gives one; else each way's own default. */
  frameIntervalMs?: () => number | undefined;
}

/**
 * The web view's own capture goes up to 60 frames a second: it costs little per frame, and the
 * video sender lowers the rate by itself when the processor cannot keep up.
 */
export const CAPTURED_FRAME_RATE = 60;

/**
 * Opens the feed of the target's screen: the web view's own desktop capture where the window
 * offers it (the frames go straight from the display to the video encoder), else screenshots
 * from the host painted onto a canvas that is streamed.
 */
export async function openScreenFeed(deps: ScreenFeedDeps, screen: Size): Promise<ScreenFeed> {
  const configured = deps.frameIntervalMs?.();
  const capturedRate =
    configured === undefined ? CAPTURED_FRAME_RATE : Math.round(1000 / configured);
  const captured = await (deps.captureScreen?.(capturedRate) ?? Promise.resolve(null)).catch(
    (error: unknown) => {
      console.warn(LOG_PREFIX, 'Screen capture by the web view failed; taking screenshots:', error);
      return null;
    },
  );
  const track = captured?.getVideoTracks()[0];
  if (captured && track) return capturedFeed(captured, track);
  for (const unused of captured?.getTracks() ?? []) unused.stop();
  return screenshotFeed(deps, screen, configured ?? FRAME_INTERVAL_MS);
}

function capturedFeed(stream: MediaStream, track: MediaStreamTrack): ScreenFeed {
  // A screen is text and fine lines: the encoder keeps detail (and the resolution) over motion.
  track.contentHint = 'detail';
  const feed: ScreenFeed = {
    stream,
    frameSize: () => {
      const { width, height } = track.getSettings();
      return width && height ? { width, height } : null;
    },
    start: () =>
      track.readyState === 'live'
        ? Promise.resolve()
        : Promise.reject(new Error('the screen capture has stopped')),
    stop: () => {
      track.onended = null;
      for (const each of stream.getTracks()) each.stop();
    },
    onEnded: null,
  };
  track.onended = () => {
    feed.onEnded?.();
  };
  return feed;
}

function screenshotFeed(deps: ScreenFeedDeps, screen: Size, intervalMs: number): ScreenFeed {
  const surface = deps.createSurface(screen);
  const pump = createFramePump({
    capture: () => deps.invoke('capture_screen_frame'),
    decode: deps.decodeFrame,
    draw: surface.draw,
    timers: deps.timers,
    now: deps.now,
    intervalMs,
  });
  return {
    stream: surface.stream,
    frameSize: pump.frameSize,
    start: pump.start,
    stop: pump.stop,
    onEnded: null,
  };
}
