import { describe, expect, it } from 'vitest';
import { clientToFrame, DEFAULT_VIDEO_SIZE, frameToScreen, videoSizeOf } from './coordinates';

const FULL_HD = { width: 1920, height: 1080 };

describe('pointer position over the viewer → frame pixel', () => {
  // A 16:9 video in a 1000×1000 box at (100, 50): shown 1000×562.5, bands of 218.75 above and below.
  const letterbox = { left: 100, top: 50, width: 1000, height: 1000 };
  // The same video in a 1000×300 box: shown 533.3×300, bands of 233.3 left and right.
  const pillarbox = { left: 0, top: 0, width: 1000, height: 300 };

  it.each([
    ['centre of a letterboxed viewer', letterbox, 600, 550, { x: 960, y: 540 }],
    ['top band, middle', letterbox, 600, 60, { x: 960, y: 0 }],
    ['bottom band, right edge', letterbox, 1100, 1049, { x: 1919, y: 1079 }],
    ['top-left corner of the picture', letterbox, 100, 268.75, { x: 0, y: 0 }],
    ['outside the box altogether', letterbox, -500, 5000, { x: 0, y: 1079 }],
    ['centre of a pillarboxed viewer', pillarbox, 500, 150, { x: 960, y: 540 }],
    ['left band', pillarbox, 10, 150, { x: 0, y: 540 }],
    ['right band', pillarbox, 990, 150, { x: 1919, y: 540 }],
  ])('%s', (_, box, cx, cy, expected) => {
    expect(clientToFrame(cx, cy, box, FULL_HD)).toEqual(expected);
  });

  it('gives nothing for a box without area or a position that is not a number', () => {
    expect(clientToFrame(5, 5, { left: 0, top: 0, width: 0, height: 300 }, FULL_HD)).toBeNull();
    expect(clientToFrame(Number.NaN, 5, letterbox, FULL_HD)).toBeNull();
  });

  it('takes the video as 1920×1080 until it knows its size', () => {
    expect(videoSizeOf({ videoWidth: 0, videoHeight: 0 })).toEqual(DEFAULT_VIDEO_SIZE);
    expect(videoSizeOf({ videoWidth: 1280, videoHeight: 800 })).toEqual({
      width: 1280,
      height: 800,
    });
  });
});

describe('frame pixel → screen point on the target', () => {
  const frame = { width: 2880, height: 1800 };
  const screen = { width: 1440, height: 900 };

  it.each([
    ['scales a high-density frame to points', { x: 1000, y: 500 }, { x: 500, y: 250 }],
    ['rounds fractions', { x: 1001.2, y: 3 }, { x: 501, y: 2 }],
    ['clamps huge values to the last point', { x: 1e12, y: 1e9 }, { x: 1439, y: 899 }],
    ['clamps negative values to the first', { x: -40, y: -1 }, { x: 0, y: 0 }],
  ])('%s', (_, point, expected) => {
    expect(frameToScreen(point, frame, screen)).toEqual(expected);
  });

  it('keeps coordinates when frame and screen are the same size', () => {
    expect(frameToScreen({ x: 1919, y: 0 }, FULL_HD, FULL_HD)).toEqual({ x: 1919, y: 0 });
  });
});
