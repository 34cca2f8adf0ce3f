// Printing from the real window on a machine without printers: a receipt written into a window
// of its own (window.open) is printed, and the host saves it as a PDF into Downloads, on the
// receipt's 80 mm page, and says so in a notice.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { mainPage, startHost, waitFor, x11Windows, type HostRun } from './support.ts';

const RECEIPT = `<!doctype html><html><head><title>Receipt 0042</title><style>
@page { size: 80mm auto; margin: 0 }
body { width: 80mm; margin: 0; padding: 3mm; font: 12px/1.4 monospace }
</style></head><body><h1>Duka la Mfano</h1><p>JUMLA 11,800.00</p></body></html>`;

/** The page boxes of a PDF, in points: [width, height] of each. */
function pageBoxes(pdf: Buffer): [number, number][] {
  const text = pdf.toString('latin1');
  return [
    ...text.matchAll(/\/MediaBox\s*\[\s*([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s*\]/g),
  ].map((match) => [Number(match[3]) - Number(match[1]), Number(match[4]) - Number(match[2])]);
}

describe('printing in the real window', () => {
  let host: HostRun;
  before(async () => {
    host = await startHost();
  });
  after(async () => {
    await host?.stop();
  });

  test('a receipt window prints to a PDF on its own page size when there is no printer', async () => {
    const page = await mainPage(host.browser);
    const opened = await page.evaluate((markup: string) => {
      const receipt = window.open('', 'receipt', 'width=400,height=800');
      if (receipt === null) return false;
      receipt.document.write(markup);
      receipt.document.close();
      receipt.print();
      return true;
    }, RECEIPT);
    assert.ok(opened, 'the page may open its own windows');

    const downloads = path.join(host.home, 'Downloads');
    const saved = await waitFor(() => {
      const names = readdirSync(downloads).filter((name) => name.endsWith('.pdf'));
      if (names.length === 0) throw new Error('no PDF yet');
      return names;
    }, 'the PDF in Downloads');
    assert.deepEqual(saved, ['Receipt 0042.pdf']);
    const boxes = pageBoxes(readFileSync(path.join(downloads, 'Receipt 0042.pdf')));
    assert.ok(boxes.length > 0, 'the PDF has pages');
    const [width] = boxes[0] ?? [0];
    assert.ok(Math.abs(width - (80 / 25.4) * 72) < 2, `an 80 mm wide page, got ${width} pt`);

    await waitFor(() => {
      const titles = x11Windows()
        .filter((window) => window.viewable)
        .map((window) => window.title);
      if (!titles.includes('Saved as PDF')) throw new Error(`windows: ${titles.join(', ')}`);
      if (!titles.includes('Receipt 0042')) throw new Error('the receipt window is not shown');
      return true;
    }, 'the notice and the receipt window');
    // The app goes on: its page was not left waiting on the print.
    assert.equal(await page.evaluate(() => document.readyState), 'complete');
  });

  test('a window the page opens never leaves the app for another address', async () => {
    const page = await mainPage(host.browser);
    const location = await page.evaluate(async () => {
      const other = window.open('', 'other', 'width=300,height=300');
      if (other === null) return 'not opened';
      other.location.href = 'https://example.com/';
      await new Promise((resolve) => setTimeout(resolve, 1000));
      try {
        return other.location.href;
      } catch {
        return 'left the app';
      }
    });
    assert.equal(location, 'about:blank');
  });
});
