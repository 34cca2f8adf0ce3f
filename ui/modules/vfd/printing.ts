// The 80 mm printout of a receipt: the receipt's own style sheet (used on screen and on paper)
// and printing through a small window that holds a copy of its markup.

/** The receipt's look; class names are the receipt's own, so a bare page can carry them. */
export const RECEIPT_CSS = `
.vfd-receipt { font-family: ui-monospace, Menlo, Consolas, monospace; font-size: 12px; line-height: 1.4; color: #000; background: #fff; }
.vfd-receipt .vr-c { text-align: center; }
.vfd-receipt .vr-row { display: flex; justify-content: space-between; gap: 8px; }
.vfd-receipt .vr-row > :last-child { text-align: right; }
.vfd-receipt .vr-cols { display: grid; grid-template-columns: 2fr 1fr 2fr 2fr; gap: 4px; }
.vfd-receipt .vr-cols > :not(:first-child) { text-align: right; }
.vfd-receipt .vr-rule { border-top: 1px dashed #000; margin: 4px 0; }
.vfd-receipt .vr-heavy { border-top: 2px solid #000; margin: 4px 0; }
.vfd-receipt .vr-b { font-weight: bold; }
.vfd-receipt .vr-big { font-size: 14px; }
.vfd-receipt .vr-small { font-size: 9px; color: #666; word-break: break-all; }
.vfd-receipt .vr-qr { display: block; margin: 6px auto; width: 110px; height: 110px; }
`;

/** The printout's page: 80 mm wide, as tall as it needs, no margins. */
export const RECEIPT_PAGE_CSS = `
@page { size: 80mm auto; margin: 0; }
html, body { margin: 0; background: #fff; }
body { width: 80mm; padding: 3mm; box-sizing: border-box; font-family: ui-monospace, Menlo, Consolas, monospace; font-size: 12px; line-height: 1.4; }
`;

const IN_PLACE_STYLE_ID = 'vfd-print-in-place';

/** What only the receipt shows when the current page itself is printed. */
const IN_PLACE_CSS = `
@media print {
  @page { size: 80mm auto; margin: 0; }
  body * { visibility: hidden !important; }
  .vfd-receipt, .vfd-receipt * { visibility: visible !important; }
  .vfd-receipt { position: fixed; left: 0; top: 0; width: 80mm; padding: 3mm; box-sizing: border-box; }
}
`;

/** A whole page holding a copy of the receipt's markup. */
export function receiptDocument(markup: string): string {
  return `<!doctype html><html><head><meta charset="utf-8"><title>VFD Receipt</title><style>${RECEIPT_PAGE_CSS}${RECEIPT_CSS}</style></head><body>${markup}</body></html>`;
}

/**
 * Prints the receipt: a 400 by 800 window holding a copy of its markup, printed once loaded.
 * Where no window may be opened, the current page is printed with only the receipt showing.
 * Answers how it printed.
 */
export function printReceipt(receipt: HTMLElement, host: Window = window): 'window' | 'in-place' {
  const printout = host.open('', '_blank', 'width=400,height=800');
  if (printout === null) {
    printInPlace(host);
    return 'in-place';
  }
  printout.document.open();
  // The printout is a bare page written in one go: no address to load, nothing to wait for.
  // eslint-disable-next-line @typescript-eslint/no-deprecated
  printout.document.write(receiptDocument(receipt.outerHTML));
  printout.document.close();
  let started = false;
  const start = () => {
    if (started) return;
    started = true;
    printout.focus();
    printout.print();
  };
  if (printout.document.readyState === 'complete') start();
  else printout.addEventListener('load', start, { once: true });
  return 'window';
}

function printInPlace(host: Window): void {
  const document = host.document;
  document.getElementById(IN_PLACE_STYLE_ID)?.remove();
  const style = document.createElement('style');
  style.id = IN_PLACE_STYLE_ID;
  style.textContent = IN_PLACE_CSS;
  document.head.appendChild(style);
  const done = () => {
    style.remove();
  };
  host.addEventListener('afterprint', done, { once: true });
  host.print();
}
