import { describe, expect, it } from 'vitest';
import { pictureFileProblem } from './pictureFile';
import { centredSquare } from './squareCrop';

const TEN_MB = 10 * 1024 * 1024;

describe('picture files', () => {
  it.each([
    ['a chosen PDF', 'application/pdf', 10, 'chosen', 'Please select an image file'],
    ['a dropped file without type', '', 10, 'dropped', 'Please drop an image file'],
    ['a chosen image of exactly 10 MB', 'image/png', TEN_MB, 'chosen', null],
    ['a dropped image of exactly 10 MB', 'image/webp', TEN_MB, 'dropped', null],
    [
      'a chosen image one byte over',
      'image/jpeg',
      TEN_MB + 1,
      'chosen',
      'Image must be smaller than 10MB',
    ],
    [
      'a dropped image one byte over',
      'image/gif',
      TEN_MB + 1,
      'dropped',
      'Image must be smaller than 10MB',
    ],
  ] as const)('%s', (_case, type, size, how, problem) => {
    expect(pictureFileProblem({ type, size }, how)).toBe(problem);
  });

  it.each([
    [1280, 720, { x: 280, y: 0, size: 720 }],
    [480, 640, { x: 0, y: 80, size: 480 }],
    [640, 640, { x: 0, y: 0, size: 640 }],
  ])('takes the centred square of a %i×%i frame', (width, height, crop) => {
    expect(centredSquare(width, height)).toEqual(crop);
  });
});
