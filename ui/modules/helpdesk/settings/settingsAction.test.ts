import { describe, expect, it } from 'vitest';
import { minutesOf } from './settingsAction';

describe('minutesOf', () => {
  it.each([
    ['60', 60],
    [' 480 ', 480],
    ['0', null],
    ['-5', null],
    ['1.5', null],
    ['', null],
    ['abc', null],
    ['1e400', null],
  ])('%j reads as %j', (text, minutes) => {
    expect(minutesOf(text)).toBe(minutes);
  });
});
