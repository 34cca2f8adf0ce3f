import { describe, expect, it } from 'vitest';
import { isAllowedLink, linkTarget } from './links';

describe('linkTarget', () => {
  it.each([
    ['https://example.com/a?b=1', 'https://example.com/a?b=1'],
    ['  http://example.com  ', 'http://example.com'],
    ['example.com/page', 'https://example.com/page'],
    ['mailto:ann@x.io', 'mailto:ann@x.io'],
    ['ann@x.io', 'mailto:ann@x.io'],
    ['HTTPS://EXAMPLE.COM', 'HTTPS://EXAMPLE.COM'],
  ])('takes %j as %j', (typed, expected) => {
    expect(linkTarget(typed)).toBe(expected);
  });

  it.each([
    'javascript:alert(1)',
    'JavaScript:alert(1)',
    'data:text/html,<b>x</b>',
    'file:///etc/passwd',
    'vbscript:x',
    'ftp://example.com',
    'not a link',
    '',
    'https://',
    'mailto:',
  ])('refuses %j', (typed) => {
    expect(linkTarget(typed)).toBeNull();
  });

  it('keeps pasted links only when they are web or mail addresses', () => {
    expect(isAllowedLink('https://example.com')).toBe(true);
    expect(isAllowedLink('javascript:alert(1)')).toBe(false);
  });
});
