import { render, screen, within } from '@testing-library/react';
import QRCode from 'qrcode';
import { describe, expect, it, vi } from 'vitest';
import { PrintableReceipt } from './PrintableReceipt';

vi.mock('qrcode', () => ({
  default: { toDataURL: vi.fn(() => Promise.resolve('data:image/png;base64,AAAA')) },
}));

describe('the printable receipt', () => {
  it('prints unit prices, 0 for missing totals, the default tax class and the derived code', async () => {
    render(
      <PrintableReceipt
        receipt={{
          supplier_name: 'Uzima Pharmacy',
          serial_no: '00010TZ109003',
          receipt_no: '560',
          items: [
            { id: 1, description: 'Paracetamol 500mg x100', qty: 2, amount: 9000 },
            { id: 2, description: 'Delivery', qty: 0, amount: 1500 },
          ],
        }}
      />,
    );
    const paper = screen.getByTestId('vfd-receipt');
    expect(within(paper).getByText('UZIMA PHARMACY')).toBeTruthy();
    const [tablets, delivery] = screen.getAllByTestId('vfd-receipt-item');
    expect(tablets?.textContent).toContain('4,500.00');
    expect(delivery?.textContent).toContain('1,500.00');
    expect(within(paper).getByText('TAX A-18.00%')).toBeTruthy();
    expect(within(paper).getByText('JUMLA').nextSibling?.textContent).toBe('0.00');
    expect(within(paper).queryByText('CUSTOMER NAME')).toBeNull();
    expect(within(paper).getByText('10TZ109003_560')).toBeTruthy();
    expect(within(paper).getByText('https://verify.tra.go.tz/10TZ109003_560')).toBeTruthy();
    const qr = await within(paper).findByRole('img', { name: 'Verification QR code' });
    expect([qr.getAttribute('width'), qr.getAttribute('height')]).toEqual(['110', '110']);
    expect(vi.mocked(QRCode.toDataURL)).toHaveBeenCalledWith(
      'https://verify.tra.go.tz/10TZ109003_560',
      expect.objectContaining({ errorCorrectionLevel: 'M', width: 120 }),
    );
  });
});
