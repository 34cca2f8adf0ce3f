// Reads a receipt's QR code from a picture on this machine, for when the receipt service
// cannot. The decoder library is its own chunk, fetched the first time a picture is decoded.

/** The longest side a picture is decoded at. */
export const LONGEST_SIDE = 1500;

/** The largest picture the scanner takes. */
export const MAX_PICTURE_BYTES = 10 * 1024 * 1024;

export const NO_QR_FOUND = 'Could not find a QR code in this image. Try pasting the code instead.';

/** The size a picture is decoded at: its longer side at most 1,500 pixels, proportions kept. */
export function decodeSize(width: number, height: number): { width: number; height: number } {
  const longest = Math.max(width, height);
  if (longest <= LONGEST_SIDE) return { width, height };
  const scale = LONGEST_SIDE / longest;
  return {
    width: Math.max(1, Math.round(width * scale)),
    height: Math.max(1, Math.round(height * scale)),
  };
}

/** Pictures smaller than this (longer side) are also tried enlarged. */
const SMALL_SIDE = 400;
/** Pictures larger than this are also tried reduced, which steadies blurred photos. */
const LARGE_SIDE = 1000;
const TRY_SIDE = 800;

/** RGBA pixels resampled to another size, each taking its nearest source pixel. */
export function resample(
  data: Uint8ClampedArray,
  width: number,
  height: number,
  toWidth: number,
  toHeight: number,
): Uint8ClampedArray {
  const out = new Uint8ClampedArray(toWidth * toHeight * 4);
  for (let y = 0; y < toHeight; y += 1) {
    const sourceRow = Math.min(height - 1, Math.floor((y * height) / toHeight)) * width;
    for (let x = 0; x < toWidth; x += 1) {
      const from = (sourceRow + Math.min(width - 1, Math.floor((x * width) / toWidth))) * 4;
      out.set(data.subarray(from, from + 4), (y * toWidth + x) * 4);
    }
  }
  return out;
}

/**
 * The text of the QR code in RGBA pixels; else null. Each try reads the picture as it is and
 * inverted (light code on dark); a small picture is tried enlarged too, a large one reduced.
 */
export async function decodePixels(
  data: Uint8ClampedArray,
  width: number,
  height: number,
): Promise<string | null> {
  if (width <= 0 || height <= 0 || data.length < width * height * 4) return null;
  const { default: jsQR } = await import('jsqr');
  const read = (pixels: Uint8ClampedArray, w: number, h: number): string | null => {
    const found = jsQR(pixels, w, h, { inversionAttempts: 'attemptBoth' });
    return found === null || found.data.trim() === '' ? null : found.data;
  };
  const first = read(data, width, height);
  if (first !== null) return first;
  const longest = Math.max(width, height);
  if (longest >= SMALL_SIDE && longest <= LARGE_SIDE) return null;
  const factor = longest < SMALL_SIDE ? Math.ceil(TRY_SIDE / longest) : TRY_SIDE / longest;
  const toWidth = Math.max(1, Math.round(width * factor));
  const toHeight = Math.max(1, Math.round(height * factor));
  return read(resample(data, width, height, toWidth, toHeight), toWidth, toHeight);
}

/** A refusal of a picture before anything is sent or decoded; null when it may be tried. */
export function pictureProblem(file: Pick<File, 'size' | 'type'>): string | null {
  if (file.type !== '' && !file.type.startsWith('image/')) {
    return 'This file is not a picture. Choose a photo of the receipt or of its QR code.';
  }
  if (file.size === 0) return 'This picture is empty. Choose another photo.';
  if (file.size > MAX_PICTURE_BYTES) {
    const megabytes = (file.size / (1024 * 1024)).toFixed(1);
    return `This picture is ${megabytes} MB; choose one of at most 10 MB.`;
  }
  return null;
}

async function loadImage(picture: Blob): Promise<HTMLImageElement> {
  const address = URL.createObjectURL(picture);
  try {
    const image = new Image();
    image.src = address;
    await image.decode();
    return image;
  } finally {
    URL.revokeObjectURL(address);
  }
}

/** Decodes a picture here: scaled down to at most 1,500 pixels, drawn, and read. */
export async function decodePicture(picture: Blob): Promise<string | null> {
  let image: HTMLImageElement;
  try {
    image = await loadImage(picture);
  } catch {
    return null;
  }
  const size = decodeSize(image.naturalWidth, image.naturalHeight);
  if (size.width === 0 || size.height === 0) return null;
  const canvas = document.createElement('canvas');
  canvas.width = size.width;
  canvas.height = size.height;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (context === null) return null;
  context.drawImage(image, 0, 0, size.width, size.height);
  const pixels = context.getImageData(0, 0, size.width, size.height);
  return decodePixels(pixels.data, size.width, size.height);
}
