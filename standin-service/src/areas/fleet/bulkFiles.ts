import ExcelJS from 'exceljs';
import Papa from 'papaparse';

// Reading an uploaded spreadsheet: the first sheet of an .xlsx workbook, or a comma-separated
// file; the first row names the columns, every later row is a record of texts. Column names are
// made the way the import screen makes them, so a mapping chosen there fits: trimmed, an empty one
// becomes "Column n", a repeated one gets " (2)", " (3)"... A formula is never run: its stored
// result is taken, or its text when the file holds none.

export class UnreadableFile extends Error {}

export interface SheetTable {
  headers: string[];
  rows: Record<string, string>[];
}

/** Column names from a header row. */
export function columnNames(cells: readonly string[]): string[] {
  const seen = new Map<string, number>();
  return cells.map((cell, index) => {
    const base = cell.trim() || `Column ${index + 1}`;
    const count = (seen.get(base) ?? 0) + 1;
    seen.set(base, count);
    return count === 1 ? base : `${base} (${count})`;
  });
}

/** The records of a table whose first row is its header; blank rows are left out. */
export function tableOf(grid: readonly (readonly string[])[]): SheetTable {
  const [head = [], ...body] = grid;
  let width = head.length;
  for (const line of body) width = Math.max(width, line.length);
  const headers = columnNames(Array.from({ length: width }, (_, index) => head[index] ?? ''));
  const rows = body
    .filter((line) => line.some((cell) => cell.trim() !== ''))
    .map((line) => Object.fromEntries(headers.map((name, index) => [name, line[index] ?? ''])));
  return { headers, rows };
}

const pad = (value: number) => String(value).padStart(2, '0');

/** One cell's value as text. */
function cellValueText(value: ExcelJS.CellValue): string {
  if (value === null || value === undefined) return '';
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  if (value instanceof Date) {
    return `${value.getUTCFullYear()}-${pad(value.getUTCMonth() + 1)}-${pad(value.getUTCDate())}`;
  }
  if ('richText' in value) return value.richText.map((part) => part.text).join('');
  if ('formula' in value || 'sharedFormula' in value) {
    const { result } = value as { result?: ExcelJS.CellValue };
    if (result !== undefined && result !== null && typeof result !== 'object') {
      return cellValueText(result);
    }
    const formula = 'formula' in value ? value.formula : value.sharedFormula;
    return `=${formula}`;
  }
  if ('text' in value) return typeof value.text === 'string' ? value.text : '';
  if ('error' in value) return String(value.error);
  return '';
}

export async function readWorkbook(bytes: Buffer): Promise<SheetTable> {
  const book = new ExcelJS.Workbook();
  try {
    await book.xlsx.load(bytes as unknown as ArrayBuffer);
  } catch {
    throw new UnreadableFile('The file could not be read as an Excel workbook.');
  }
  const sheet = book.worksheets[0];
  if (!sheet) throw new UnreadableFile('No sheets found in file.');
  const grid: string[][] = [];
  sheet.eachRow({ includeEmpty: true }, (row, number) => {
    const cells: string[] = [];
    row.eachCell({ includeEmpty: true }, (cell, column) => {
      cells[column - 1] = cellValueText(cell.value);
    });
    grid[number - 1] = Array.from(cells, (cell) => cell ?? '');
  });
  return tableOf(Array.from(grid, (line) => line ?? []));
}

export function readCsv(bytes: Buffer): SheetTable {
  if (bytes.includes(0)) throw new UnreadableFile('The file is not a text (.csv) file.');
  const text = bytes.toString('utf8').replace(/^\uFEFF/, '');
  const parsed = Papa.parse<string[]>(text, { skipEmptyLines: 'greedy' });
  return tableOf(parsed.data);
}

/** Whether the bytes begin like a zip archive, which every .xlsx workbook is. */
export const looksLikeWorkbook = (bytes: Buffer): boolean =>
  bytes.length > 4 && bytes[0] === 0x50 && bytes[1] === 0x4b && bytes[2] === 3 && bytes[3] === 4;
