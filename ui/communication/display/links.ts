import { videoImageHost, videoPlayerHost } from '../../core/env';

/**
 * Links in message text: web addresses (http(s), a host with a dot and a short last part, then a
 * path) and mail addresses written as mailto:name@host.
 */
export const LINK_PATTERN =
  /https?:\/\/[-a-z0-9@:%._+~#=]{1,256}\.[a-z0-9()]{1,6}\b[-a-z0-9()@:%_+.~#?&/=]*|mailto:[a-z0-9._%+-]{1,64}@[a-z0-9-]{1,63}(?:\.[a-z0-9-]{1,63})*\.[a-z]{2,24}\b/gi;

const MAIL_PREFIX = /^mailto:/i;

/** Whether a link of the text is a mail address rather than a web address. */
export const isMailLink = (link: string): boolean => MAIL_PREFIX.test(link);

export type TextPiece =
  | { kind: 'text'; text: string }
  | { kind: 'link'; url: string; label: string; videoId: string | null };

const VIDEO_ID = /^[A-Za-z0-9_-]{11}$/;
const WATCH_HOSTS = new Set(['youtube.com', 'www.youtube.com', 'm.youtube.com']);
const SHORT_HOST = 'youtu.be';

function parse(url: string): URL | null {
  try {
    return new URL(url);
  } catch {
    return null;
  }
}

const isWeb = (url: URL): boolean => url.protocol === 'http:' || url.protocol === 'https:';

/**
 * The video a link plays, for YouTube's link forms: youtube.com/watch?v=ID (also www. and m.),
 * /embed/ID, /shorts/ID and youtu.be/ID, where ID is 11 letters, digits, "_" or "-".
 */
export function videoIdOf(link: string): string | null {
  const url = parse(link);
  if (url === null || !isWeb(url)) return null;
  const host = url.hostname.toLowerCase();
  const segments = url.pathname.split('/');
  let id: string | null | undefined = null;
  if (host === SHORT_HOST) {
    id = segments[1];
  } else if (WATCH_HOSTS.has(host)) {
    if (url.pathname === '/watch') id = url.searchParams.get('v');
    else if (segments[1] === 'embed' || segments[1] === 'shorts') id = segments[2];
  }
  return id !== null && id !== undefined && VIDEO_ID.test(id) ? id : null;
}

/**
 * How a link is shown: host and path (no lone "/"), cut to 27 characters and "..." past 30. An
 * address that does not parse is shown as written, cut to 47 characters and "..." past 50.
 */
export function linkLabel(link: string): string {
  if (isMailLink(link)) return link.replace(MAIL_PREFIX, '');
  const url = parse(link);
  if (url === null) return link.length > 50 ? `${link.slice(0, 47)}...` : link;
  const label = url.pathname === '/' ? url.host : `${url.host}${url.pathname}`;
  return label.length > 30 ? `${label.slice(0, 27)}...` : label;
}

/** The host name a link card shows. */
export function linkHost(link: string): string {
  return parse(link)?.hostname ?? link;
}

/** Text and the http(s) and mailto links in it, in order. Nothing else ever becomes a link. */
export function splitLinks(text: string): TextPiece[] {
  const pieces: TextPiece[] = [];
  let rest = 0;
  for (const match of text.matchAll(LINK_PATTERN)) {
    const url = match[0];
    const start = match.index;
    if (start > rest) pieces.push({ kind: 'text', text: text.slice(rest, start) });
    pieces.push({ kind: 'link', url, label: linkLabel(url), videoId: videoIdOf(url) });
    rest = start + url.length;
  }
  if (rest < text.length) pieces.push({ kind: 'text', text: text.slice(rest) });
  return pieces;
}

const withoutTrailingSlash = (origin: string): string => origin.replace(/\/+$/, '');

/** The player page a video is embedded from. */
export function videoEmbedUrl(videoId: string): string {
  return `${withoutTrailingSlash(videoPlayerHost())}/embed/${encodeURIComponent(videoId)}?autoplay=1&rel=0`;
}

/** The preview image of a video. */
export function videoThumbnailUrl(videoId: string): string {
  return `${withoutTrailingSlash(videoImageHost())}/vi/${encodeURIComponent(videoId)}/mqdefault.jpg`;
}
