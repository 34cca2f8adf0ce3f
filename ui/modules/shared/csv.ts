import { invoke } from '../../core/bridge/invoke';
import { offerBrowserDownload } from '../../core/host/browserDownload';

// Spreadsheet-friendly CSV: a byte-order mark so spreadsheets read UTF-8, every field quoted with
// inner quotes doubled, commas between fields and a line feed after each line. A cell that a
// spreadsheet would run as a formula (starting with =, +, -, @, a tab or a carriage return) is
// written with an apostrophe in front, so an exported name can never become a formula.

const BOM = '\uFEFF';
const FORMULA_START = /^[=+\-@\t\r]/;

/** One cell as CSV text: neutralised when it could be read as a formula, then quoted. */
export function csvField(value: string): string {
  const safe = FORMULA_START.test(value) ? `'${value}` : value;
  return `"${safe.replace(/"/g, '""')}"`;
}

/** The whole file: byte-order mark, the header line, one line per row. */
export function writeCsv(header: readonly string[], rows: readonly (readonly string[])[]): string {
  const lines = [header, ...rows].map((cells) => cells.map(csvField).join(','));
  return `${BOM}${lines.join('\n')}\n`;
}

/**
 * Hands a CSV file to the user. In the desktop window the host writes it into Downloads and opens
 * it; in a plain browser it is offered as a download. Rejects when the file could not be saved.
 */
export async function saveCsv(filename: string, text: string): Promise<void> {
  if (window.__VELMORA__ !== undefined) {
    const path = await invoke('save_text_to_downloads', { content: text, filename });
    await invoke('open_file', { path });
    return;
  }
  downloadCsv(filename, text);
}

/** Offers a CSV file as a browser download. */
export function downloadCsv(filename: string, text: string): void {
  offerBrowserDownload(new Blob([text], { type: 'text/csv;charset=utf-8' }), filename);
}
