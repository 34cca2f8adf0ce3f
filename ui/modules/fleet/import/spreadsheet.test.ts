import { describe, expect, it } from 'vitest';
import { FAILED_TO_PARSE, parseSpreadsheet, tableOf } from './spreadsheet';

const file = (name: string, content: string | Uint8Array<ArrayBuffer>) => new File([content], name);

describe('reading a vehicle spreadsheet', () => {
  it('names empty and repeated headers and keeps every cell as text', () => {
    const table = tableOf([
      ['Reg', null, 'Make', 'Make', ''],
      ['T 1 A', 7, true, 'x'],
      [null, '', '  '],
      ['T 2 B', null, null, null, null, 'extra'],
    ]);
    expect(table.headers).toEqual(['Reg', 'Column 2', 'Make', 'Make (2)', 'Column 5', 'Column 6']);
    expect([...table.unnamed]).toEqual(['Column 2', 'Column 5', 'Column 6']);
    expect(table.rows).toEqual([
      {
        Reg: 'T 1 A',
        'Column 2': '7',
        Make: 'true',
        'Make (2)': 'x',
        'Column 5': '',
        'Column 6': '',
      },
      {
        Reg: 'T 2 B',
        'Column 2': '',
        Make: '',
        'Make (2)': '',
        'Column 5': '',
        'Column 6': 'extra',
      },
    ]);
  });

  it('reads a CSV file with its formulas as plain text', async () => {
    const sheet = await parseSpreadsheet(
      file(
        'fleet.CSV',
        '\uFEFFReg No,Make,Model\n"=HYPERLINK(""http://x"")",Isuzu,"NPR, long"\n\n',
      ),
    );
    expect(sheet.rows).toEqual([
      { 'Reg No': '=HYPERLINK("http://x")', Make: 'Isuzu', Model: 'NPR, long' },
    ]);
  });

  it.each([
    ['fleet.pdf', 'x', 'Only .xlsx and .csv files are supported'],
    ['fleet.csv', '', 'File contains no data rows'],
    ['fleet.csv', 'Reg,Make,Model\n', 'File contains no data rows'],
    ['fleet.xlsx', 'Reg,Make\nT 1,Isuzu', FAILED_TO_PARSE],
    ['fleet.csv', new Uint8Array([0x50, 0x4b, 3, 4, 0, 0]), FAILED_TO_PARSE],
  ])('refuses %s holding %j', async (name, content, message) => {
    await expect(parseSpreadsheet(file(name, content))).rejects.toThrow(message);
  });
});
