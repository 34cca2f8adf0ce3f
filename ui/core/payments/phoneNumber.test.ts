import { describe, expect, it } from 'vitest';
import { localPhoneDigits, phoneFieldText } from './phoneNumber';

describe('phone numbers', () => {
  it.each([
    ['712345678', '712345678'],
    ['0712345678', '712345678'],
    ['255712345678', '712345678'],
    ['+255 712 345 678', '712345678'],
    ['071234567', null], // a national number one digit short is not nine local digits
    ['00712345678', null], // only one leading zero is a national prefix
    ['71234567', null],
    ['7123456789', null],
    ['', null],
  ])('%j has the local digits %j', (typed, expected) => {
    expect(localPhoneDigits(typed)).toBe(expected);
  });

  it.each([
    ['7a1-2', '712'],
    ['7123456789', '712345678'], // the tenth digit of a local number is dropped
    ['071234567', '071234567'], // still typing the national form
    ['07123456789', '712345678'],
    ['+255712345678', '712345678'],
    ['2557123', '2557123'],
  ])('the field keeps %j as %j', (typed, kept) => {
    expect(phoneFieldText(typed)).toBe(kept);
  });
});
