import DOMPurify from 'dompurify';

/** Addresses a link in a mail may keep; anything else loses its `href`. */
const LINK_SCHEMES = /^(?:https?:|mailto:)/i;
/** Image sources a mail may keep: web addresses (blocked until shown), inline data, inline parts. */
const IMAGE_SCHEMES = /^(?:https?:|data:image\/(?:png|gif|jpe?g|webp|bmp);|cid:)/i;

const FORBID_TAGS = [
  'script',
  'noscript',
  'iframe',
  'frame',
  'frameset',
  'object',
  'embed',
  'applet',
  'form',
  'input',
  'button',
  'select',
  'textarea',
  'option',
  'base',
  'meta',
  'link',
  'portal',
  'template',
  'svg',
  'math',
];

const FORBID_ATTR = ['action', 'formaction', 'ping', 'srcdoc', 'http-equiv', 'target'];

let hooked = false;

function installHooks(): void {
  if (hooked) return;
  hooked = true;
  DOMPurify.addHook('afterSanitizeAttributes', (node) => {
    if (!(node instanceof Element)) return;
    if (node.hasAttribute('href')) {
      const href = (node.getAttribute('href') ?? '').trim();
      if (!LINK_SCHEMES.test(href)) node.removeAttribute('href');
    }
    for (const name of ['src', 'background', 'poster']) {
      if (!node.hasAttribute(name)) continue;
      const value = (node.getAttribute(name) ?? '').trim();
      if (!IMAGE_SCHEMES.test(value)) node.removeAttribute(name);
    }
  });
}

/**
 * A mail's HTML made safe to show: no scripts, handlers, forms, frames, embedded objects, base
 * or meta elements, and no link or source that is not a web, mail or inline-image address.
 * Style elements and attributes stay; the frame's own policy keeps them from loading anything.
 */
export function sanitizeMailHtml(html: string): string {
  const known = recent.get(html);
  if (known !== undefined) {
    // Most recently used last.
    recent.delete(html);
    recent.set(html, known);
    return known;
  }
  const clean = sanitizeOnce(html);
  remember(html, clean);
  return clean;
}

/** Mails sanitised lately, so that opening a thread again does not do the work again. */
const recent = new Map<string, string>();
const RECENT_CHARS = 8_000_000;
let recentChars = 0;

function remember(html: string, clean: string): void {
  const size = html.length + clean.length;
  if (size > RECENT_CHARS) return;
  recent.set(html, clean);
  recentChars += size;
  for (const [oldest, value] of recent) {
    if (recentChars <= RECENT_CHARS) break;
    recent.delete(oldest);
    recentChars -= oldest.length + value.length;
  }
}

function sanitizeOnce(html: string): string {
  installHooks();
  return DOMPurify.sanitize(html, {
    FORBID_TAGS,
    FORBID_ATTR,
    FORCE_BODY: true,
    ALLOW_DATA_ATTR: false,
    ALLOW_UNKNOWN_PROTOCOLS: false,
    // Ids and names stay as written (a mail's own CSS may use them): the frame runs no script
    // that they could mislead, and its document is not this page's.
    SANITIZE_DOM: true,
  });
}

/** Whether the mail points at images on the web (which the frame blocks until asked). */
export function hasRemoteImages(sanitized: string): boolean {
  return /(?:src|background|srcset)\s*=\s*["']?\s*https?:|url\(\s*["']?\s*https?:/i.test(sanitized);
}
