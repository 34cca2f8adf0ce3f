import { afterEach, describe, expect, it, vi } from 'vitest';
import { csvField, saveCsv, writeCsv } from './csv';

describe('csv', () => {
  it.each([
    ['plain', '"plain"'],
    ['say "hi"', '"say ""hi"""'],
    ['a,b\nc', '"a,b\nc"'],
    ['=SUM(A1:A9)', `"'=SUM(A1:A9)"`],
    ['+255 700', `"'+255 700"`],
    ['-12', `"'-12"`],
    ['@cmd', `"'@cmd"`],
    ['\tTab', `"'\tTab"`],
    ['\rCR', `"'\rCR"`],
    ['', '""'],
    ['a=b', '"a=b"'],
  ])('writes %j as %j', (value, expected) => {
    expect(csvField(value)).toBe(expected);
  });

  it('starts with a byte-order mark and ends every line with a line feed', () => {
    expect(
      writeCsv(
        ['Name', 'Total'],
        [
          ['Soap', '1000'],
          ['=1+1', '2'],
        ],
      ),
    ).toBe('\uFEFF"Name","Total"\n"Soap","1000"\n"\'=1+1","2"\n');
  });

  describe('saveCsv in the desktop window', () => {
    afterEach(() => {
      delete window.__VELMORA__;
    });

    it('saves into Downloads, then opens the saved file', async () => {
      const invoke = vi.fn((command: string) =>
        Promise.resolve(command === 'save_text_to_downloads' ? '/Users/a/Downloads/x.csv' : null),
      );
      window.__VELMORA__ = { invoke };
      await saveCsv('x.csv', 'text');
      expect(invoke.mock.calls).toEqual([
        ['save_text_to_downloads', { content: 'text', filename: 'x.csv' }],
        ['open_file', { path: '/Users/a/Downloads/x.csv' }],
      ]);
    });

    it('rejects, opening nothing, when saving fails', async () => {
      const invoke = vi.fn(() => Promise.reject(new Error('Failed to save file: disk full')));
      window.__VELMORA__ = { invoke };
      await expect(saveCsv('x.csv', 'text')).rejects.toThrow('disk full');
      expect(invoke).toHaveBeenCalledTimes(1);
    });
  });
});
