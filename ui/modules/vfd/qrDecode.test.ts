import QRCode from 'qrcode';
import { describe, expect, it } from 'vitest';
import { decodePixels, decodeSize, pictureProblem } from './qrDecode';

const ADDRESS = 'https://verify.tra.go.tz/10TZ101987_4471';

/** RGBA pixels of a QR code: `scale` pixels a module, a 4-module quiet zone, dark on light. */
function qrPixels(
  text: string,
  scale: number,
  options: { inverted?: boolean; flipped?: boolean } = {},
) {
  const { modules } = QRCode.create(text, { errorCorrectionLevel: 'M' });
  const side = (modules.size + 8) * scale;
  const data = new Uint8ClampedArray(side * side * 4);
  for (let y = 0; y < side; y += 1) {
    for (let x = 0; x < side; x += 1) {
      const row = Math.floor(y / scale) - 4;
      const column = Math.floor(x / scale) - 4;
      const inside = row >= 0 && column >= 0 && row < modules.size && column < modules.size;
      const [r, c] =
        options.flipped === true
          ? [modules.size - 1 - row, modules.size - 1 - column]
          : [row, column];
      const dark = inside && modules.get(r, c) === 1;
      const value = dark !== (options.inverted === true) ? 0 : 255;
      data.set([value, value, value, 255], (y * side + x) * 4);
    }
  }
  return { data, width: side, height: side };
}

function noise(side: number) {
  const data = new Uint8ClampedArray(side * side * 4);
  let seed = 7;
  for (let index = 0; index < data.length; index += 4) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    const value = seed % 256;
    data.set([value, value, value, 255], index);
  }
  return { data, width: side, height: side };
}

describe('the local QR decoder', () => {
  it.each([
    ['a plain code', qrPixels(ADDRESS, 4), ADDRESS],
    ['a light code on dark', qrPixels(ADDRESS, 4, { inverted: true }), ADDRESS],
    ['a code upside down', qrPixels(ADDRESS, 4, { flipped: true }), ADDRESS],
    ['a tiny code, one pixel a module', qrPixels('10TZ101987_4471', 1), '10TZ101987_4471'],
    ['a large picture', qrPixels(ADDRESS, 30), ADDRESS],
    ['a picture with no code', noise(300), null],
  ])('reads %s', async (_name, picture, expected) => {
    expect(await decodePixels(picture.data, picture.width, picture.height)).toBe(expected);
  });

  it('decodes photos at most 1,500 pixels on their longer side', () => {
    expect(decodeSize(3000, 2000)).toEqual({ width: 1500, height: 1000 });
    expect(decodeSize(1001, 3001)).toEqual({ width: 500, height: 1500 });
    expect(decodeSize(800, 600)).toEqual({ width: 800, height: 600 });
  });

  it.each([
    [
      { size: 20 * 1024 * 1024, type: 'image/jpeg' },
      'This picture is 20.0 MB; choose one of at most 10 MB.',
    ],
    [
      { size: 10, type: 'application/pdf' },
      'This file is not a picture. Choose a photo of the receipt or of its QR code.',
    ],
    [{ size: 0, type: 'image/png' }, 'This picture is empty. Choose another photo.'],
    [{ size: 2048, type: 'image/heic' }, null],
  ])('refuses pictures it cannot take: %o', (file, problem) => {
    expect(pictureProblem(file)).toBe(problem);
  });
});
