import DOMPurify from 'dompurify';

const ALLOWED_TAGS = [
  'p',
  'br',
  'strong',
  'b',
  'em',
  'i',
  'u',
  's',
  'ul',
  'ol',
  'li',
  'a',
  'pre',
  'code',
  'blockquote',
];

/** Whether a link may stay in a comment: web and mail addresses only. */
export function isSafeLink(href: string): boolean {
  try {
    const url = new URL(href.trim());
    return url.protocol === 'http:' || url.protocol === 'https:' || url.protocol === 'mailto:';
  } catch {
    return false;
  }
}

/**
 * A comment body as it may be shown: the editor's formatting only (marks, lists, links, code
 * and quotes). Scripts, styles, event attributes and links other than web or mail addresses
 * are removed; links open outside the app with rel="noopener". With `links` false, links are
 * reduced to their text.
 */
export function sanitizeComment(html: string, options: { links?: boolean } = {}): string {
  const purifier = DOMPurify();
  purifier.addHook('afterSanitizeAttributes', (node) => {
    if (node.tagName !== 'A') return;
    const href = node.getAttribute('href') ?? '';
    if (!isSafeLink(href)) node.removeAttribute('href');
    node.setAttribute('rel', 'noopener noreferrer');
    node.setAttribute('target', '_blank');
  });
  return purifier.sanitize(html, {
    ALLOWED_TAGS:
      options.links === false ? ALLOWED_TAGS.filter((tag) => tag !== 'a') : ALLOWED_TAGS,
    ALLOWED_ATTR: options.links === false ? [] : ['href', 'rel', 'target'],
  });
}

/** Whether the editor's HTML holds any text. */
export function isBlankHtml(html: string): boolean {
  const text = DOMPurify.sanitize(html, { ALLOWED_TAGS: [] });
  return text.replace(/&nbsp;/g, ' ').trim() === '';
}
