import { describe, expect, it } from 'vitest';
import { isBlankHtml, sanitizeComment } from './richText';

describe('sanitizeComment', () => {
  it.each([
    ['<p>hi</p><script>alert(1)</script>', '<p>hi</p>'],
    ['<img src=x onerror="alert(1)">', ''],
    ['<p onclick="alert(1)">x</p>', '<p>x</p>'],
    ['<svg><script>alert(1)</script></svg>', ''],
    ['<iframe src="https://evil.example"></iframe>text', 'text'],
    ['<style>p{}</style><p style="color:red">x</p>', '<p>x</p>'],
  ])('removes active markup from %s', (html, expected) => {
    const clean = sanitizeComment(html);
    expect(clean).toBe(expected);
    expect(clean).not.toMatch(/script|onerror|onclick|iframe/i);
  });

  it('keeps the editor formatting', () => {
    const html =
      '<p><strong>b</strong><em>i</em><u>u</u></p><ul><li>a</li></ul><ol><li>b</li></ol>' +
      '<pre><code>x</code></pre><blockquote><p>q</p></blockquote>';
    expect(sanitizeComment(html)).toBe(html);
  });

  it.each([
    ['https://example.com/a', true],
    ['mailto:it@example.com', true],
    ['javascript:alert(1)', false],
    ['data:text/html,<script>alert(1)</script>', false],
    ['JaVaScRiPt:alert(1)', false],
  ])('link %s keeps its address: %s', (href, kept) => {
    const container = document.createElement('div');
    container.innerHTML = sanitizeComment(`<a href="${href}" onclick="x()">go</a>`);
    const link = container.querySelector('a');
    expect(link?.getAttribute('href') ?? null).toBe(kept ? href : null);
    expect(link?.getAttribute('rel')).toContain('noopener');
    expect(link?.hasAttribute('onclick')).toBe(false);
  });

  it('reduces links to their text when links are not part of the formatting', () => {
    expect(
      sanitizeComment(
        '<p><a href="https://x.example" onclick="x()">go</a><img src=x onerror=alert(1)></p>',
        {
          links: false,
        },
      ),
    ).toBe('<p>go</p>');
  });
});

describe('isBlankHtml', () => {
  it.each([
    ['<p></p>', true],
    ['<p> &nbsp; </p>', true],
    ['<p>x</p>', false],
  ])('%s is blank: %s', (html, blank) => {
    expect(isBlankHtml(html)).toBe(blank);
  });
});
