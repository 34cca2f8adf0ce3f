/** Height of the frame before its content has been measured. */
export const UNMEASURED_HEIGHT = 200;
export const MIN_HEIGHT = 100;
export const MAX_HEIGHT = 2000;
/** When the frame measures again after it loaded, for late layout and fonts. */
export const REMEASURE_DELAYS_MS = [500, 1500] as const;

/** The frame's height for a content height: 16 px more, kept within 100–2000 px. */
export function frameHeight(scrollHeight: number): number {
  if (!Number.isFinite(scrollHeight)) return UNMEASURED_HEIGHT;
  return Math.min(MAX_HEIGHT, Math.max(MIN_HEIGHT, Math.ceil(scrollHeight) + 16));
}

const BACKGROUND_IMAGE = /background(?:-image)?\s*:[^;]*url\s*\(/i;

/**
 * Whether a mail's body is plain enough to be shown inverted in dark mode. Designed mails
 * (nested or many tables, background images or colours, heavy inline styling, many images, many
 * elements) keep their own colours on a white page instead.
 */
export function isSimpleLayout(body: Element): boolean {
  const elements = Array.from(body.querySelectorAll('*'));
  if (elements.length > 100) return false;
  const tables = body.querySelectorAll('table');
  if (tables.length > 2) return false;
  if (body.querySelector('table table') !== null) return false;
  if (body.querySelectorAll('img').length > 5) return false;
  if (body.querySelectorAll('[bgcolor]').length > 2) return false;
  let styled = 0;
  for (const element of elements) {
    const style = element.getAttribute('style');
    if (style === null) continue;
    styled += 1;
    if (BACKGROUND_IMAGE.test(style)) return false;
  }
  return !(styled > 10 && styled > elements.length * 0.3);
}

/** Opening tags beyond which a body cannot pass the test (its elements far exceed 100). */
const TAG_SHORTCUT = 1000;

/** The simple-layout test on a piece of HTML, parsed without running or loading anything. */
export function isSimpleLayoutHtml(html: string): boolean {
  // Far more tags than the test allows elements: not simple, without parsing a huge mail again.
  const opening = /<[a-z]/gi;
  let tags = 0;
  while (opening.exec(html) !== null) {
    tags += 1;
    if (tags > TAG_SHORTCUT) return false;
  }
  const parsed = new DOMParser().parseFromString(`<body>${html}</body>`, 'text/html');
  return isSimpleLayout(parsed.body);
}

export interface FrameDocumentOptions {
  /** Dark mode on a simple layout: the page is shown inverted. */
  invert: boolean;
  /** Whether web images may load. */
  showImages: boolean;
  /** A very long body: its parts are laid out only as they scroll into view. */
  lazyBlocks?: boolean;
}

/** Bodies longer than this (in characters) lay out their parts only when they come into view. */
export const LAZY_LAYOUT_CHARS = 200_000;
/** Class of the wrappers that group a long body's top-level nodes (see groupForLazyLayout). */
export const LAZY_PART_CLASS = 'velmora-lazy-part';
const NODES_PER_PART = 200;

/**
 * Puts a long body's top-level nodes into wrappers of NODES_PER_PART each, which the frame lays
 * out only near the view. Few wrappers keep the engine's visibility bookkeeping cheap; one per
 * block would cost more than it saves.
 */
export function groupForLazyLayout(body: HTMLElement): void {
  const nodes = Array.from(body.childNodes);
  if (nodes.length <= NODES_PER_PART) return;
  const doc = body.ownerDocument;
  const parts = doc.createDocumentFragment();
  for (let start = 0; start < nodes.length; start += NODES_PER_PART) {
    const part = doc.createElement('div');
    part.className = LAZY_PART_CLASS;
    part.append(...nodes.slice(start, start + NODES_PER_PART));
    parts.append(part);
  }
  body.append(parts);
}

/**
 * The document the frame shows: a strict policy (nothing loads or runs; web images only when
 * asked), the reading styles, and the dark-mode inversion for simple layouts.
 */
export function frameDocument(
  sanitizedBody: string,
  { invert, showImages, lazyBlocks = false }: FrameDocumentOptions,
): string {
  const images = showImages ? 'data: blob: https: http:' : 'data: blob:';
  const policy = [
    "default-src 'none'",
    `img-src ${images}`,
    "style-src 'unsafe-inline'",
    'font-src data:',
    "form-action 'none'",
    "base-uri 'none'",
  ].join('; ');
  const darkStyles = invert
    ? `html{background:#18181b}
body{filter:invert(1) hue-rotate(180deg)}
img,video,svg,picture,[style*="background-image"],[style*="background: url"],[style*="background:url"]{filter:invert(1) hue-rotate(180deg)}`
    : 'html{background:#ffffff}';
  // Off-screen blocks keep an estimated height until they are first shown, then their own.
  const lazyStyles = lazyBlocks
    ? `.${LAZY_PART_CLASS}{content-visibility:auto;contain-intrinsic-size:auto 2000px}`
    : '';
  return `<!DOCTYPE html>
<html><head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="${policy}">
<style>
html,body{margin:0;padding:0}
body{padding:8px;font-family:-apple-system,BlinkMacSystemFont,"Segoe UI",Roboto,Helvetica,Arial,sans-serif;font-size:14px;line-height:1.5;color:#18181b;overflow-wrap:anywhere;word-break:break-word}
*{max-width:100%;box-sizing:border-box}
img{max-width:100%;height:auto}
table{table-layout:fixed;max-width:100%}
pre{white-space:pre-wrap}
a{color:#2563eb;cursor:pointer}
${darkStyles}
${lazyStyles}
</style>
</head><body>${sanitizedBody}</body></html>`;
}
