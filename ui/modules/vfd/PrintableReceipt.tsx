import QRCode from 'qrcode';
import { forwardRef, useEffect, useState, type ReactNode } from 'react';
import { quantityText, receiptAmount, taxClassLabel, unitPrice } from './figures';
import { RECEIPT_CSS } from './printing';
import type { Receipt } from './types';
import { verificationAddress, verificationCode } from './verification';

/** The QR code of an address: level M, smallest version, black on white, 120 by 120 pixels. */
function useQrImage(address: string | null): string | null {
  const [image, setImage] = useState<{ address: string; url: string } | null>(null);
  useEffect(() => {
    if (address === null) return;
    let alive = true;
    QRCode.toDataURL(address, {
      errorCorrectionLevel: 'M',
      width: 120,
      margin: 1,
      color: { dark: '#000000', light: '#ffffff' },
    })
      .then((url) => {
        if (alive) setImage({ address, url });
      })
      .catch((error: unknown) => {
        console.error('[VFD] Could not draw the QR code:', error);
      });
    return () => {
      alive = false;
    };
  }, [address]);
  return image !== null && image.address === address ? image.url : null;
}

const Row = ({
  label,
  children,
  strong,
}: {
  label: string;
  children: ReactNode;
  strong?: boolean;
}) => (
  <div className="vr-row">
    <span>{label}</span>
    <span className={strong === true ? 'vr-b' : undefined}>{children}</span>
  </div>
);

const present = (value: string | undefined): value is string =>
  value !== undefined && value.trim() !== '';

/** The 80 mm fiscal-style printout of a stored receipt, with its verification QR code. */
export const PrintableReceipt = forwardRef<HTMLDivElement, { receipt: Receipt }>(
  function PrintableReceipt({ receipt }, ref) {
    const address = verificationAddress(receipt);
    const qr = useQrImage(address);
    const hasCustomer = present(receipt.customer_name) || present(receipt.customer_id);
    return (
      <>
        <style>{RECEIPT_CSS}</style>
        <div ref={ref} className="vfd-receipt" data-testid="vfd-receipt">
          <div className="vr-c">*** MWANZO WA RISITI HALALI ***</div>
          <div className="vr-c vr-b">{(receipt.supplier_name ?? '').toUpperCase()}</div>
          {present(receipt.address) && <div className="vr-c">{receipt.address}</div>}
          <div className="vr-c">TANZANIA</div>
          <div className="vr-rule" />
          <Row label="TIN">{receipt.tin ?? ''}</Row>
          <Row label="VRN">{receipt.vrn ?? ''}</Row>
          {present(receipt.serial_no) && <div>{`SERIAL NUMBER ${receipt.serial_no}`}</div>}
          {present(receipt.uin) && (
            <>
              <div>UIN</div>
              <div>{receipt.uin}</div>
            </>
          )}
          {present(receipt.tax_office) && <Row label="TAX OFFICE">{receipt.tax_office}</Row>}
          {present(receipt.mobile) && <Row label="MOBILE">{receipt.mobile}</Row>}
          {hasCustomer && (
            <>
              <div className="vr-rule" />
              {present(receipt.customer_name) && (
                <Row label="CUSTOMER NAME">{receipt.customer_name}</Row>
              )}
              {present(receipt.customer_id_type) && (
                <Row label="CUSTOMER ID TYPE">{receipt.customer_id_type}</Row>
              )}
              {present(receipt.customer_id) && <Row label="CUSTOMER ID">{receipt.customer_id}</Row>}
            </>
          )}
          <div className="vr-rule" />
          <Row label="NAMBA YA RISITI" strong>
            {receipt.receipt_no ?? ''}
          </Row>
          <Row label="Z NO">{receipt.z_number ?? ''}</Row>
          <Row label="TAREHE">{receipt.receipt_date ?? ''}</Row>
          <Row label="SAA">{receipt.receipt_time ?? ''}</Row>
          <div className="vr-heavy" />
          <div className="vr-cols vr-b">
            <span>ITEM</span>
            <span>QTY</span>
            <span>PRICE</span>
            <span>AMOUNT</span>
          </div>
          {receipt.items.map((item, index) => (
            <div key={String(item.id ?? index)} data-testid="vfd-receipt-item">
              <div>{item.description ?? ''}</div>
              <div className="vr-cols">
                <span />
                <span>{quantityText(item.qty)}</span>
                <span>{receiptAmount(unitPrice(item))}</span>
                <span>{receiptAmount(item.amount)}</span>
              </div>
            </div>
          ))}
          <div className="vr-heavy" />
          <Row label="TOTAL EXCLUSIVE OF TAX" strong>
            {receiptAmount(receipt.total_excl_of_tax)}
          </Row>
          <Row label={taxClassLabel(receipt.tax_rate_a)}>{receiptAmount(receipt.total_tax)}</Row>
          <Row label="JUMLA VAT">{receiptAmount(receipt.total_tax)}</Row>
          <div className="vr-heavy" />
          <div className="vr-row vr-b vr-big">
            <span>JUMLA</span>
            <span>{receiptAmount(receipt.total_incl_of_tax)}</span>
          </div>
          <div className="vr-rule" />
          <div className="vr-c">NAMBA YA UTHIBITISHO</div>
          <div className="vr-c vr-b">{verificationCode(receipt)}</div>
          {qr !== null && (
            <img className="vr-qr" src={qr} width={110} height={110} alt="Verification QR code" />
          )}
          {address !== null && <div className="vr-c vr-small">{address}</div>}
          <div className="vr-c">*** MWISHO WA RISITI HALALI ***</div>
        </div>
      </>
    );
  },
);
