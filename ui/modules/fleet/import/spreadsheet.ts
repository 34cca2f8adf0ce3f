import Papa from 'papaparse';
import { readSheet } from 'read-excel-file/browser';

// Reading a vehicle spreadsheet in the window: the first sheet of an .xlsx workbook or a
// comma-separated file. Its first row names the columns; every later row becomes a record of
// texts (missing cells empty, blank rows dropped). A header cell left empty (a merged heading,
// say) is named "Column n" and a repeated name gets " (2)", " (3)", the way the fleet service
// names them when it reads an uploaded file. Formulas are never worked out: a workbook gives the
// value it stored, a CSV file the text it holds.

export class SpreadsheetError extends Error {}

export interface ParsedSheet {
  headers: string[];
  /** Headers the file left empty, named here. */
  unnamed: Set<string>;
  rows: Record<string, string>[];
}

export const FAILED_TO_PARSE = 'Failed to parse file. Ensure it is a valid .xlsx or .csv file.';

const pad = (value: number) => String(value).padStart(2, '0');

function cellText(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  if (value instanceof Date) {
    return `${String(value.getUTCFullYear())}-${pad(value.getUTCMonth() + 1)}-${pad(value.getUTCDate())}`;
  }
  return '';
}

/** The records of a grid whose first row is the header. */
export function tableOf(grid: readonly (readonly unknown[])[]): ParsedSheet {
  const [head = [], ...body] = grid;
  let width = head.length;
  for (const line of body) width = Math.max(width, line.length);
  const seen = new Map<string, number>();
  const unnamed = new Set<string>();
  const headers = Array.from({ length: width }, (_, index) => {
    const given = cellText(head[index]).trim();
    const base = given || `Column ${String(index + 1)}`;
    const count = (seen.get(base) ?? 0) + 1;
    seen.set(base, count);
    const name = count === 1 ? base : `${base} (${String(count)})`;
    if (given === '') unnamed.add(name);
    return name;
  });
  const rows: Record<string, string>[] = [];
  for (const line of body) {
    const cells = headers.map((_, index) => cellText(line[index]));
    if (cells.every((cell) => cell.trim() === '')) continue;
    const row: Record<string, string> = {};
    headers.forEach((name, index) => {
      row[name] = cells[index] ?? '';
    });
    rows.push(row);
  }
  return { headers, unnamed, rows };
}

export const isSpreadsheetName = (name: string): boolean => /\.(xlsx|csv)$/i.test(name);

async function readGrid(file: File): Promise<unknown[][]> {
  if (/\.csv$/i.test(file.name)) {
    let text: string;
    try {
      text = await file.text();
    } catch {
      throw new SpreadsheetError('Failed to read file');
    }
    if (text.includes('\u0000')) throw new SpreadsheetError(FAILED_TO_PARSE);
    const parsed = Papa.parse<string[]>(text.replace(/^\uFEFF/, ''), { skipEmptyLines: 'greedy' });
    return parsed.data;
  }
  try {
    return await readSheet(file);
  } catch (error) {
    if (error instanceof Error && error.name === 'SheetNotFoundError') {
      throw new SpreadsheetError('No sheets found in file');
    }
    throw new SpreadsheetError(FAILED_TO_PARSE);
  }
}

/** The first sheet of an .xlsx or .csv file; refusals carry the sentence to show. */
export async function parseSpreadsheet(file: File): Promise<ParsedSheet> {
  if (!isSpreadsheetName(file.name)) {
    throw new SpreadsheetError('Only .xlsx and .csv files are supported');
  }
  if (file.size === 0) throw new SpreadsheetError('File contains no data rows');
  const table = tableOf(await readGrid(file));
  if (table.rows.length === 0) throw new SpreadsheetError('File contains no data rows');
  return table;
}
