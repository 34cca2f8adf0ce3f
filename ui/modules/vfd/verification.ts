import { receiptVerificationBase } from '../../core/env';
import type { Receipt } from './types';

const escapeRegExp = (text: string): string => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/** The code without a leading address of the verification site, secure or plain. */
export function withoutSitePrefix(code: string, base: string): string {
  const host = base.replace(/^https?:\/\//i, '').replace(/\/+$/, '');
  const prefix = new RegExp(`^https?://${escapeRegExp(host)}/+`, 'i');
  return code.replace(prefix, '');
}

/**
 * A stored receipt's verification code: what was scanned; else the device serial without its
 * leading zeros, cut to its last 10 characters, "_" and the receipt number; else the number.
 */
export function verificationCode(
  receipt: Pick<Receipt, 'scanned_content' | 'serial_no' | 'receipt_no'>,
  base: string = receiptVerificationBase(),
): string {
  const scanned = (receipt.scanned_content ?? '').trim();
  const serial = (receipt.serial_no ?? '').trim();
  const number = (receipt.receipt_no ?? '').trim();
  let code = number;
  if (scanned !== '') code = scanned;
  else if (serial !== '' && number !== '')
    code = `${serial.replace(/^0+/, '').slice(-10)}_${number}`;
  return withoutSitePrefix(code, base);
}

/** The address a printed receipt's QR code holds; null when the receipt has no code at all. */
export function verificationAddress(
  receipt: Pick<Receipt, 'scanned_content' | 'serial_no' | 'receipt_no'>,
  base: string = receiptVerificationBase(),
): string | null {
  const code = verificationCode(receipt, base);
  return code === '' ? null : `${base.replace(/\/+$/, '')}/${code}`;
}
