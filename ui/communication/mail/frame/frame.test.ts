import { describe, expect, it } from 'vitest';
import {
  frameDocument,
  frameHeight,
  groupForLazyLayout,
  isSimpleLayoutHtml,
  LAZY_PART_CLASS,
} from './layout';
import { hasRemoteImages, sanitizeMailHtml } from './sanitize';

describe('mail sanitiser', () => {
  it.each([
    ['a script', '<p>hi</p><script>parent.__mailProbe()</script>', /<script/i],
    ['an event handler', '<img src="x" onerror="top.__mailProbe()">', /onerror/i],
    ['a javascript: link', '<a href="javascript:top.__mailProbe()">x</a>', /javascript:/i],
    ['an entity-hidden javascript: link', '<a href="jav&#x61;script:alert(1)">x</a>', /href/i],
    ['a data: link', '<a href="data:text/html,<script>alert(1)</script>">x</a>', /href/i],
    ['a form', '<form action="https://evil.example"><input name="p"></form>', /<form|<input/i],
    [
      'a meta refresh',
      '<meta http-equiv="refresh" content="0;url=https://evil.example">',
      /<meta/i,
    ],
    ['a base', '<base href="https://evil.example/">', /<base/i],
    ['an iframe', '<iframe src="https://evil.example"></iframe>', /<iframe/i],
    ['an object', '<object data="x.swf"></object><embed src="x">', /<object|<embed/i],
    ['an svg handler', '<svg><animate onbegin="top.__mailProbe()"/></svg>', /onbegin|<svg/i],
    ['a link target', '<a href="https://example.com" target="_top">x</a>', /target/i],
    ['a remote style sheet', '<link rel="stylesheet" href="https://evil.example/a.css">', /<link/i],
    ['a data: html frame source', '<img src="data:text/html;base64,PHNjcmlwdD4=">', /src=/i],
  ])('removes %s', (_case, html, forbidden) => {
    expect(sanitizeMailHtml(html)).not.toMatch(forbidden);
  });

  it('keeps the readable parts: text, styles, web and mail links, inline images', () => {
    const html =
      '<style>p{color:red}</style><p style="margin:0">Hi <b>there</b></p>' +
      '<a href="https://example.com/a">web</a><a href="mailto:a@example.com">mail</a>' +
      '<img src="data:image/png;base64,iVBORw0KGgo=">';
    const clean = sanitizeMailHtml(html);
    expect(clean).toContain('<style>p{color:red}</style>');
    expect(clean).toContain('style="margin:0"');
    expect(clean).toContain('href="https://example.com/a"');
    expect(clean).toContain('href="mailto:a@example.com"');
    expect(clean).toContain('src="data:image/png;base64,iVBORw0KGgo="');
  });

  it('tells whether a mail points at web images', () => {
    expect(hasRemoteImages(sanitizeMailHtml('<img src="https://t.example/p.gif">'))).toBe(true);
    expect(hasRemoteImages('<div style="background:url(http://x/y.png)">')).toBe(true);
    expect(hasRemoteImages(sanitizeMailHtml('<a href="https://x">x</a>'))).toBe(false);
  });
});

describe('simple-layout test', () => {
  const many = (count: number, html: string) => html.repeat(count);
  it.each([
    ['plain paragraphs', '<p>a</p><p>b</p>', true],
    ['two tables', many(2, '<table><tr><td>x</td></tr></table>'), true],
    ['three tables', many(3, '<table><tr><td>x</td></tr></table>'), false],
    [
      'a table in a table',
      '<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>',
      false,
    ],
    [
      'a background image',
      '<div style="background-image: url(data:image/png;base64,AA==)">x</div>',
      false,
    ],
    ['a background shorthand image', '<div style="background: #fff url(a.png)">x</div>', false],
    ['two bgcolors', many(2, '<div bgcolor="red">x</div>'), true],
    ['three bgcolors', many(3, '<div bgcolor="red">x</div>'), false],
    ['five images', many(5, '<img alt="">'), true],
    ['six images', many(6, '<img alt="">'), false],
    ['100 elements', many(100, '<span>x</span>'), true],
    ['101 elements', many(101, '<span>x</span>'), false],
    ['thousands of elements', many(5000, '<span>x</span>'), false],
    // 11 styled of 40 elements: above 10 but under 30 %.
    [
      'many styles among many elements',
      many(11, '<b style="color:red">x</b>') + many(29, '<i>x</i>'),
      true,
    ],
    // 11 styled of 30 elements: above 10 and above 30 %.
    [
      'many styles among few elements',
      many(11, '<b style="color:red">x</b>') + many(19, '<i>x</i>'),
      false,
    ],
    ['ten styled elements only', many(10, '<b style="color:red">x</b>'), true],
  ])('%s → %s', (_case, html, simple) => {
    expect(isSimpleLayoutHtml(html)).toBe(simple);
  });
});

describe('frame height', () => {
  it.each([
    [0, 100],
    [84, 100],
    [85, 101],
    [500, 516],
    [1984, 2000],
    [50_000, 2000],
    [Number.NaN, 200],
  ])('content %d → %d px', (content, height) => {
    expect(frameHeight(content)).toBe(height);
  });
});

describe('frame document', () => {
  const policyOf = (doc: string) => /content="(default-src[^"]*)"/.exec(doc)?.[1] ?? '';

  it('loads nothing from the web until images are asked for, and never runs scripts', () => {
    const closed = policyOf(frameDocument('<p>x</p>', { invert: false, showImages: false }));
    expect(closed).toContain("default-src 'none'");
    expect(closed).toContain('img-src data: blob:;');
    expect(closed).not.toMatch(/script-src|https:/);
    const open = policyOf(frameDocument('<p>x</p>', { invert: false, showImages: true }));
    expect(open).toContain('img-src data: blob: https: http:');
    expect(open).not.toMatch(/script-src/);
  });

  it('inverts only when asked, turning images back', () => {
    const dark = frameDocument('<p>x</p>', { invert: true, showImages: false });
    expect(dark).toContain('html{background:#18181b}');
    expect(dark).toContain('body{filter:invert(1) hue-rotate(180deg)}');
    expect(dark).toMatch(/img,video,svg[^{]*\{filter:invert\(1\) hue-rotate\(180deg\)\}/);
    const light = frameDocument('<p>x</p>', { invert: false, showImages: false });
    expect(light).not.toContain('invert(1)');
  });
});

describe('long bodies', () => {
  it('groups the top-level nodes into a few parts, in order, and leaves short bodies alone', () => {
    const body = document.createElement('body');
    body.innerHTML = Array.from({ length: 450 }, (_, i) => `<p>${String(i)}</p>`).join('');
    groupForLazyLayout(body);
    const parts = Array.from(body.children);
    expect(parts.map((part) => [part.className, part.children.length])).toEqual([
      [LAZY_PART_CLASS, 200],
      [LAZY_PART_CLASS, 200],
      [LAZY_PART_CLASS, 50],
    ]);
    expect(body.textContent).toBe(Array.from({ length: 450 }, (_, i) => String(i)).join(''));

    const short = document.createElement('body');
    short.innerHTML = '<p>a</p><p>b</p>';
    groupForLazyLayout(short);
    expect(short.innerHTML).toBe('<p>a</p><p>b</p>');
  });
});
