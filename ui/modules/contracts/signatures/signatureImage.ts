// Signature pictures: a typed name drawn in the cursive font once that font has loaded, the PNG
// of a canvas as Base64 without its data-address prefix, and whether a drawing has any ink.

export const SIGNATURE_FONT = '40px "Dancing Script"';

/** The fonts facility the typed signature waits on (document.fonts in the page). */
export interface FontLoader {
  load: (font: string) => Promise<unknown>;
}

/** Draws the name on the canvas in the signature font, after the font is ready. */
export async function drawTypedSignature(
  canvas: HTMLCanvasElement,
  name: string,
  fonts: FontLoader = document.fonts,
): Promise<void> {
  await fonts.load(SIGNATURE_FONT);
  const context = canvas.getContext('2d');
  if (context === null) throw new Error('The signature could not be drawn.');
  context.clearRect(0, 0, canvas.width, canvas.height);
  context.font = `${SIGNATURE_FONT}, cursive`;
  context.fillStyle = '#000000';
  context.textBaseline = 'alphabetic';
  context.fillText(name, 10, 60);
}

/** The canvas as a PNG, Base64-encoded, without "data:image/png;base64,". */
export function canvasPng(canvas: HTMLCanvasElement): string {
  const address = canvas.toDataURL('image/png');
  const comma = address.indexOf(',');
  return comma < 0 ? address : address.slice(comma + 1);
}

/** Whether any pixel of the canvas has been drawn on. */
export function hasInk(canvas: HTMLCanvasElement): boolean {
  const context = canvas.getContext('2d');
  if (context === null) return false;
  const { data } = context.getImageData(0, 0, canvas.width, canvas.height);
  for (let index = 3; index < data.length; index += 4) {
    if ((data[index] ?? 0) > 0) return true;
  }
  return false;
}
