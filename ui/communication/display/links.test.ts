import { afterEach, describe, expect, it } from 'vitest';
import { linkLabel, splitLinks, videoEmbedUrl, videoIdOf, videoThumbnailUrl } from './links';

afterEach(() => {
  delete window.__VELMORA_CONFIG__;
});

describe('splitLinks', () => {
  it('cuts text into pieces and http(s) links, keeping every character', () => {
    const text = 'See https://example.com/a?b=1&c=2, and HTTP://Docs.Example.org.\nBye';
    const pieces = splitLinks(text);
    expect(pieces.map((piece) => (piece.kind === 'text' ? piece.text : `<${piece.url}>`))).toEqual([
      'See ',
      '<https://example.com/a?b=1&c=2>',
      ', and ',
      '<HTTP://Docs.Example.org.>',
      '\nBye',
    ]);
    expect(pieces.map((piece) => (piece.kind === 'text' ? piece.text : piece.url)).join('')).toBe(
      text,
    );
  });

  it('links a mailto address, labelled by the address alone', () => {
    const pieces = splitLinks('Write to mailto:Stock.Team+depot@example.co.tz, please');
    expect(pieces).toEqual([
      { kind: 'text', text: 'Write to ' },
      {
        kind: 'link',
        url: 'mailto:Stock.Team+depot@example.co.tz',
        label: 'Stock.Team+depot@example.co.tz',
        videoId: null,
      },
      { kind: 'text', text: ', please' },
    ]);
  });

  it.each([
    'javascript:alert(1)',
    'ftp://files.example.com/x',
    'file:///etc/passwd',
    'mailto:a@localhost',
    'mailto:javascript:alert(1)',
    'a@example.com',
    'www.example.com',
    'http://localhost/',
    'data:text/html,<b>x</b>',
  ])('makes no link of %s', (text) => {
    expect(splitLinks(text).filter((piece) => piece.kind === 'link')).toEqual([]);
  });
});

describe('linkLabel', () => {
  it.each([
    ['https://example.com/', 'example.com'],
    ['https://example.com', 'example.com'],
    ['https://example.com/docs?page=2#top', 'example.com/docs'],
    ['http://example.com:8080/a', 'example.com:8080/a'],
    // host and path of exactly 30 characters stay whole; 31 are cut to 27 and "..."
    ['https://example.com/abcdefghijklmnopqr', 'example.com/abcdefghijklmnopqr'],
    ['https://example.com/abcdefghijklmnopqrs', 'example.com/abcdefghijklmno...'],
  ])('labels %s as %s', (url, label) => {
    expect(linkLabel(url)).toBe(label);
  });

  it('labels an address that does not parse by itself, cut to 47 and "..." past 50', () => {
    const short = 'https://exa%mple.com/x';
    expect(linkLabel(short)).toBe(short);
    const fifty = `https://exa%mple.com/${'a'.repeat(29)}`;
    expect(fifty).toHaveLength(50);
    expect(linkLabel(fifty)).toBe(fifty);
    const long = `${fifty}b`;
    expect(linkLabel(long)).toBe(`${long.slice(0, 47)}...`);
  });
});

describe('videoIdOf', () => {
  const id = 'dQw4w9WgXcQ';
  it.each([
    `https://www.youtube.com/watch?v=${id}`,
    `https://youtube.com/watch?v=${id}&t=42s`,
    `https://m.youtube.com/watch?feature=share&v=${id}`,
    `http://www.youtube.com/embed/${id}`,
    `https://youtube.com/shorts/${id}?si=abc`,
    `https://youtu.be/${id}`,
    `https://youtu.be/${id}?t=10`,
  ])('finds the video of %s', (url) => {
    expect(videoIdOf(url)).toBe(id);
  });

  it.each([
    'https://www.youtube.com/watch?v=short',
    `https://www.youtube.com/watch?v=${id}X`,
    `https://www.youtube.com/channel/${id}`,
    `https://notyoutube.com/watch?v=${id}`,
    `https://youtube.com.example.net/embed/${id}`,
    `https://example.com/youtu.be/${id}`,
    'https://youtu.be/',
  ])('finds no video in %s', (url) => {
    expect(videoIdOf(url)).toBeNull();
  });
});

describe('video and map addresses', () => {
  it('plays and previews videos from the default hosts', () => {
    expect(videoEmbedUrl('dQw4w9WgXcQ')).toBe(
      'https://www.youtube.com/embed/dQw4w9WgXcQ?autoplay=1&rel=0',
    );
    expect(videoThumbnailUrl('dQw4w9WgXcQ')).toBe(
      'https://i.ytimg.com/vi/dQw4w9WgXcQ/mqdefault.jpg',
    );
  });

  it('takes the hosts from the run-time configuration when it names them', () => {
    window.__VELMORA_CONFIG__ = {
      videoPlayerHost: 'http://127.0.0.1:4100/',
      videoImageHost: 'http://127.0.0.1:4101',
    };
    expect(videoEmbedUrl('dQw4w9WgXcQ')).toBe(
      'http://127.0.0.1:4100/embed/dQw4w9WgXcQ?autoplay=1&rel=0',
    );
    expect(videoThumbnailUrl('dQw4w9WgXcQ')).toBe(
      'http://127.0.0.1:4101/vi/dQw4w9WgXcQ/mqdefault.jpg',
    );
  });
});
