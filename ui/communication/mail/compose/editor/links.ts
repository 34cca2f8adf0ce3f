const ALLOWED = new Set(['http:', 'https:', 'mailto:']);

/** Why a link cannot go into a mail. */
export const LINK_REFUSED = 'Only http, https and mailto links can be inserted';

/**
 * The address a typed link points to, or null when it is not a web or mail address. A bare
 * host ("example.com/page") becomes an https address and a bare e-mail address a mailto one.
 */
export function linkTarget(text: string): string | null {
  const typed = text.trim();
  if (typed === '' || /\s/.test(typed)) return null;
  let candidate = typed;
  if (/^[^\s@/:]+@[^\s@/:]+\.[^\s@/:]+$/.test(typed)) candidate = `mailto:${typed}`;
  else if (!/^[a-z][a-z\d+.-]*:/i.test(typed)) candidate = `https://${typed}`;
  let url: URL;
  try {
    url = new URL(candidate);
  } catch {
    return null;
  }
  if (!ALLOWED.has(url.protocol)) return null;
  if (
    url.protocol !== 'mailto:' &&
    (url.hostname === '' || !url.hostname.includes('.')) &&
    url.hostname !== 'localhost'
  ) {
    return null;
  }
  if (url.protocol === 'mailto:' && url.pathname === '') return null;
  return candidate;
}

/** True for an address the editor may keep as a link (pasted or typed alike). */
export const isAllowedLink = (href: string): boolean => linkTarget(href) === href.trim();
