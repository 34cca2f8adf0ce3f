import { describe, expect, it, vi } from 'vitest';
import { printReceipt } from './printing';

function receipt(): HTMLElement {
  const paper = document.createElement('div');
  paper.className = 'vfd-receipt';
  paper.textContent = '*** MWANZO WA RISITI HALALI ***';
  return paper;
}

describe('printing a receipt', () => {
  it('writes a copy of the receipt into a 400 by 800 window and prints it once loaded', () => {
    const printout = document.implementation.createHTMLDocument('');
    const print = vi.fn();
    const listeners: Record<string, () => void> = {};
    const opened = {
      document: printout,
      focus: vi.fn(),
      print,
      addEventListener: (type: string, listener: () => void) => {
        listeners[type] = listener;
      },
    };
    const open = vi.fn(() => opened);
    const how = printReceipt(receipt(), { open } as unknown as Window);
    expect(how).toBe('window');
    expect(open).toHaveBeenCalledWith('', '_blank', 'width=400,height=800');
    expect(printout.querySelector('.vfd-receipt')?.textContent).toContain('MWANZO WA RISITI');
    expect(printout.querySelector('style')?.textContent).toContain(
      '@page { size: 80mm auto; margin: 0; }',
    );
    // Printed once: on load, or at once when the page is complete already.
    listeners.load?.();
    listeners.load?.();
    expect(print).toHaveBeenCalledTimes(1);
  });

  it('prints the page itself, showing only the receipt, where no window opens', () => {
    let afterPrint: (() => void) | undefined;
    const print = vi.fn(() => {
      expect(document.getElementById('vfd-print-in-place')?.textContent).toContain(
        '.vfd-receipt, .vfd-receipt * { visibility: visible !important; }',
      );
    });
    const host = {
      open: () => null,
      document,
      print,
      addEventListener: (_type: string, listener: () => void) => {
        afterPrint = listener;
      },
    } as unknown as Window;
    expect(printReceipt(receipt(), host)).toBe('in-place');
    expect(print).toHaveBeenCalledOnce();
    afterPrint?.();
    expect(document.getElementById('vfd-print-in-place')).toBeNull();
  });
});
