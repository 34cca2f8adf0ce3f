import { STREAM_FRAME_RATE, type FrameImage } from './framePump';
import type { Size } from './types';

/** Where the target paints screenshots, and the video stream that carries them. */
export interface FrameSurface {
  readonly stream: MediaStream;
  readonly draw: (image: FrameImage) => void;
}

/** A canvas of the given size, streamed; each frame resizes it to the screenshot's size. */
export function createCanvasSurface(size: Size): FrameSurface {
  const canvas = document.createElement('canvas');
  canvas.width = size.width;
  canvas.height = size.height;
  const context = canvas.getContext('2d', { alpha: false });
  if (context === null) throw new Error('canvas drawing is not available');
  const stream = canvas.captureStream(STREAM_FRAME_RATE);
  // A screen is text and fine lines: the encoder keeps detail (and the resolution) over motion.
  for (const track of stream.getVideoTracks()) track.contentHint = 'detail';
  return {
    stream,
    draw: (image) => {
      // Resizing clears the canvas, so only a changed size is written.
      if (canvas.width !== image.width) canvas.width = image.width;
      if (canvas.height !== image.height) canvas.height = image.height;
      // The images drawn here are the bitmaps `decodeJpegBase64` makes.
      context.drawImage(image as ImageBitmap, 0, 0);
    },
  };
}

/** Decodes a screenshot from its base64 JPEG text, without a data address in between. */
export function decodeJpegBase64(base64: string): Promise<ImageBitmap> {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let index = 0; index < text.length; index += 1) bytes[index] = text.charCodeAt(index);
  return createImageBitmap(new Blob([bytes], { type: 'image/jpeg' }));
}

/** Highest bit rate asked for the screen video: enough for a full-resolution desktop. */
const SCREEN_MAX_BITRATE = 8_000_000;

/**
 * Asks the sender of the screen video to keep the resolution when it must save (dropping frames
 * instead), so positions on the supporter's video keep their detail. Browsers that refuse the
 * settings keep their defaults.
 */
export async function keepScreenResolution(sender: RTCRtpSender | undefined): Promise<void> {
  if (sender === undefined || typeof sender.getParameters !== 'function') return;
  try {
    const parameters = sender.getParameters();
    parameters.degradationPreference = 'maintain-resolution';
    for (const encoding of parameters.encodings) encoding.maxBitrate = SCREEN_MAX_BITRATE;
    await sender.setParameters(parameters);
  } catch (error) {
    console.warn('[RemoteSupport] screen video settings refused:', error);
  }
}

/**
 * The whole screen captured by the web view itself, without audio. Only asked for where the
 * window grants it to the app's page without a picker (the desktop window on X11).
 */
export function captureWholeScreen(frameRate: number): Promise<MediaStream> {
  return navigator.mediaDevices.getDisplayMedia({
    video: { frameRate: { ideal: frameRate, max: frameRate } },
    audio: false,
  });
}
