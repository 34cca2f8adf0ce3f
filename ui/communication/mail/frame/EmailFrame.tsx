import { ImageOff } from 'lucide-react';
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { openWebAddress } from '../../../core/apps/openExternal';
import { getThemeController } from '../../../core/theme/theme';
import {
  frameDocument,
  frameHeight,
  groupForLazyLayout,
  isSimpleLayoutHtml,
  LAZY_LAYOUT_CHARS,
  REMEASURE_DELAYS_MS,
  UNMEASURED_HEIGHT,
} from './layout';
import { hasRemoteImages, sanitizeMailHtml } from './sanitize';

interface EmailFrameProps {
  html: string;
  title?: string;
}

function useDarkTheme(): boolean {
  const controller = getThemeController();
  return useSyncExternalStore(controller.subscribe, () => controller.getResolvedTheme() === 'dark');
}

/** A web link the reader clicked: handed to the system browser; every other link does nothing. */
function followLink(event: MouseEvent): void {
  // Nodes of the frame belong to its own window: no `instanceof` against this one's classes.
  const target = event.target as Node | null;
  const element =
    target === null ? null : target.nodeType === 1 ? (target as Element) : target.parentElement;
  const anchor = element?.closest('a[href], area[href]');
  if (anchor === null || anchor === undefined) return;
  event.preventDefault();
  event.stopPropagation();
  if (event.type === 'auxclick' && event.button !== 1) return;
  const href = anchor.getAttribute('href') ?? '';
  let address: URL;
  try {
    address = new URL(href);
  } catch {
    return;
  }
  if (address.protocol === 'http:' || address.protocol === 'https:') {
    void openWebAddress(address.href);
  }
}

/**
 * A mail's HTML body in an isolated frame. The frame is sandboxed without scripts, so nothing in
 * the mail runs; its policy loads nothing from the web (images only after "Show images"); the
 * HTML is sanitised before it is written. Link clicks are caught here, and the frame grows with
 * its content.
 */
export function EmailFrame({ html, title = 'Email content' }: EmailFrameProps) {
  const frame = useRef<HTMLIFrameElement>(null);
  const [height, setHeight] = useState(UNMEASURED_HEIGHT);
  const [showImages, setShowImages] = useState(false);
  const dark = useDarkTheme();
  const sanitized = useMemo(() => sanitizeMailHtml(html), [html]);
  const remoteImages = useMemo(() => hasRemoteImages(sanitized), [sanitized]);
  const simple = useMemo(() => isSimpleLayoutHtml(sanitized), [sanitized]);
  const inverted = dark && simple;
  const lazyBlocks = sanitized.length > LAZY_LAYOUT_CHARS;
  // The frame loads an empty page with the policy and styles; the body is written into it once
  // loaded, parsed in one go (a long body written through the frame's address is parsed in
  // slices, which makes a large mail take several times longer to show).
  const shell = useMemo(
    () => frameDocument('', { invert: inverted, showImages, lazyBlocks }),
    [inverted, showImages, lazyBlocks],
  );
  const loadedShell = useRef<string | null>(null);

  const measure = useCallback(() => {
    const body = frame.current?.contentDocument?.body;
    const root = frame.current?.contentDocument?.documentElement;
    if (body === undefined) return;
    const content = Math.max(body.scrollHeight, root?.scrollHeight ?? 0);
    setHeight(frameHeight(content));
  }, []);

  useEffect(() => {
    const element = frame.current;
    if (element === null) return;
    const timers: ReturnType<typeof setTimeout>[] = [];
    let doc: Document | null = null;
    const onImage = (event: Event) => {
      if ((event.target as Element | null)?.tagName === 'IMG') measure();
    };
    const fill = () => {
      doc = element.contentDocument;
      if (doc?.body == null) return;
      // Safe to write: the HTML is sanitised, and the sandbox runs no script in this document.
      doc.body.innerHTML = sanitized;
      if (lazyBlocks) groupForLazyLayout(doc.body);
      doc.addEventListener('click', followLink, true);
      doc.addEventListener('auxclick', followLink, true);
      doc.addEventListener('load', onImage, true);
      measure();
      for (const delay of REMEASURE_DELAYS_MS) timers.push(setTimeout(measure, delay));
    };
    const onLoad = () => {
      loadedShell.current = shell;
      fill();
    };
    element.addEventListener('load', onLoad);
    // Only the body changed: the page already shown takes the new one.
    if (loadedShell.current === shell) fill();
    return () => {
      element.removeEventListener('load', onLoad);
      for (const timer of timers) clearTimeout(timer);
      if (doc !== null) {
        doc.removeEventListener('click', followLink, true);
        doc.removeEventListener('auxclick', followLink, true);
        doc.removeEventListener('load', onImage, true);
      }
    };
  }, [shell, sanitized, lazyBlocks, measure]);

  return (
    <div className="flex flex-col gap-2">
      {remoteImages && !showImages ? (
        <div className="flex items-center gap-2 rounded-md bg-muted px-3 py-1.5 text-xs text-muted-foreground">
          <ImageOff className="h-3.5 w-3.5" aria-hidden />
          <span className="flex-1">Images from the web are hidden to protect your privacy.</span>
          <button
            type="button"
            onClick={() => {
              setShowImages(true);
            }}
            className="font-medium text-primary hover:underline"
          >
            Show images
          </button>
        </div>
      ) : null}
      <div
        className={
          inverted || !dark
            ? 'overflow-hidden rounded-md'
            : 'overflow-hidden rounded-md border bg-white'
        }
      >
        <iframe
          ref={frame}
          title={title}
          sandbox="allow-same-origin"
          referrerPolicy="no-referrer"
          srcDoc={shell}
          style={{ height }}
          className="block w-full border-0"
        />
      </div>
    </div>
  );
}
