import { describe, expect, it, vi } from 'vitest';
import { canvasPng, drawTypedSignature, SIGNATURE_FONT } from './signatureImage';

function fakeCanvas() {
  const calls: string[] = [];
  const context = {
    font: '',
    fillStyle: '',
    textBaseline: '',
    clearRect: vi.fn(() => calls.push('clear')),
    fillText: vi.fn((text: string, x: number, y: number) => {
      calls.push(`fill ${text} ${String(x)} ${String(y)} in ${context.font}`);
    }),
  };
  const canvas = {
    width: 400,
    height: 100,
    getContext: () => context,
    toDataURL: () => 'data:image/png;base64,QUJD',
  } as unknown as HTMLCanvasElement;
  return { canvas, calls };
}

describe('the typed signature', () => {
  it('draws the name only after the signature font has loaded', async () => {
    const { canvas, calls } = fakeCanvas();
    let release: () => void = () => undefined;
    const fonts = {
      load: vi.fn(
        (font: string) =>
          new Promise<unknown>((resolve) => {
            calls.push(`load ${font}`);
            release = () => {
              resolve([]);
            };
          }),
      ),
    };
    const drawn = drawTypedSignature(canvas, 'Amina Mushi', fonts);
    await Promise.resolve();
    expect(calls).toEqual([`load ${SIGNATURE_FONT}`]);
    release();
    await drawn;
    expect(calls).toEqual([
      `load ${SIGNATURE_FONT}`,
      'clear',
      `fill Amina Mushi 10 60 in ${SIGNATURE_FONT}, cursive`,
    ]);
  });

  it('fails without drawing when the font cannot load', async () => {
    const { canvas, calls } = fakeCanvas();
    const fonts = { load: () => Promise.reject(new Error('font missing')) };
    await expect(drawTypedSignature(canvas, 'Amina', fonts)).rejects.toThrow('font missing');
    expect(calls).toEqual([]);
  });

  it('sends the PNG without its data-address prefix', () => {
    expect(canvasPng(fakeCanvas().canvas)).toBe('QUJD');
  });
});
