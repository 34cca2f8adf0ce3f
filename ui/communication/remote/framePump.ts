import type { Size, Timers } from './types';

/**
 * The shortest time from the start of one screenshot to the start of the next: captures run back
 * to back, but never more often than about 30 a second.
 */
export const FRAME_INTERVAL_MS = 33;
/** Frame rate asked of the canvas stream; it matches the pump's fastest pace. */
export const STREAM_FRAME_RATE = Math.round(1000 / FRAME_INTERVAL_MS);

/** A decoded screenshot; `close` frees it once drawn. */
export interface FrameImage extends Size {
  close?: () => void;
}

export interface FramePumpDeps {
  /** One screenshot from the host, as base64 JPEG text. */
  capture: () => Promise<string>;
  decode: (base64: string) => Promise<FrameImage>;
  draw: (image: FrameImage) => void;
  timers: Timers;
  now: () => number;
  /** The shortest time between capture starts; FRAME_INTERVAL_MS unless a setting says otherwise. */
  intervalMs?: number;
}

/**
 * Pulls screenshots from the host and draws them, one at a time: the next capture starts only
 * after the previous frame was drawn (or failed), so requests never overlap on the host.
 */
export function createFramePump(deps: FramePumpDeps) {
  const interval = deps.intervalMs ?? FRAME_INTERVAL_MS;
  let running = false;
  /** Read after each await: `stop` may have come in the meantime. */
  const stopped = (): boolean => !running;
  let busy = false;
  let timer: unknown = null;
  let frameSize: Size | null = null;

  const frame = async (): Promise<void> => {
    const image = await deps.decode(await deps.capture());
    try {
      if (stopped()) return;
      deps.draw(image);
      frameSize = { width: image.width, height: image.height };
    } finally {
      image.close?.();
    }
  };

  const tick = async (): Promise<void> => {
    timer = null;
    // A tick while a capture is still on its way is skipped; the running one schedules the next.
    if (!running || busy) return;
    busy = true;
    const started = deps.now();
    try {
      await frame();
    } catch {
      // A frame that failed is skipped; the next one may well succeed.
    } finally {
      busy = false;
    }
    if (stopped()) return;
    const wait = Math.max(0, interval - (deps.now() - started));
    timer = deps.timers.setTimeout(() => void tick(), wait);
  };

  return {
    /**
     * Starts pumping. The first frame is taken at once and awaited: when the host cannot capture
     * at all, this rejects with its reason and the pump stays stopped.
     */
    start: async (): Promise<void> => {
      if (running) return;
      running = true;
      busy = true;
      const started = deps.now();
      try {
        await frame();
      } catch (error) {
        running = false;
        throw error;
      } finally {
        busy = false;
      }
      if (stopped()) return;
      timer = deps.timers.setTimeout(
        () => void tick(),
        Math.max(0, interval - (deps.now() - started)),
      );
    },

    stop: (): void => {
      running = false;
      if (timer !== null) deps.timers.clearTimeout(timer);
      timer = null;
    },

    /** The size of the last frame drawn, or null before the first. */
    frameSize: (): Size | null => frameSize,
  };
}

export type FramePump = ReturnType<typeof createFramePump>;
