import { HttpError, badRequest, notFound } from '../../core/errors.ts';
import type { ReceiptFields } from './records.ts';

// The revenue authority's receipt look-up, canned: a few receipts that its verification site
// "knows", found by their verification code or by the full verification address of their QR code.

/** The verification site the receipts' QR codes point at. */
export const VERIFICATION_BASE = 'https://verify.tra.go.tz';
const VERIFICATION_HOST = new URL(VERIFICATION_BASE).host;

/** Device serial (its significant part) "_" receipt number, or a plain code of the same letters. */
const CODE = /^[A-Z0-9]{4,40}(?:_[A-Z0-9]{1,40})?$/;

/**
 * The verification code in a scanned text: the text itself, or the last part of a verification
 * address (with or without "https"). Anything else is refused with a sentence saying why.
 */
export function verificationCode(scanned: string): string {
  const text = scanned.trim();
  if (text === '') throw badRequest('Paste a receipt verification code or address first.');
  let code = text;
  if (/^[a-z][a-z0-9+.-]*:\/\//i.test(text)) {
    let address: URL;
    try {
      address = new URL(text);
    } catch {
      throw badRequest(`"${clip(text)}" is not a valid address.`);
    }
    if (!/^https?:$/.test(address.protocol) || address.host.toLowerCase() !== VERIFICATION_HOST) {
      throw badRequest(
        `"${clip(text)}" is not a TRA receipt-verification address: it must start with ${VERIFICATION_BASE}/.`,
      );
    }
    code = decodeURIComponent(address.pathname.replace(/^\/+|\/+$/g, ''));
  }
  const upper = code.toUpperCase();
  if (!CODE.test(upper)) {
    throw badRequest(
      `"${clip(text)}" is not a receipt verification code. Paste the code printed under the receipt's QR code, or the full verification address.`,
    );
  }
  return upper;
}

const clip = (text: string): string => (text.length > 60 ? `${text.slice(0, 57)}...` : text);

type CannedItem = [description: string, qty: number, amount: number];
type CannedReceipt = Omit<ReceiptFields, 'items' | 'total_excl_of_tax' | 'total_tax'> & {
  lines: CannedItem[];
  /** Tax-exempt receipts carry no VAT. */
  exempt?: boolean;
};

const round2 = (value: number): number => Math.round(value * 100) / 100;

const CANNED: CannedReceipt[] = [
  {
    supplier_name: 'Kariakoo Office Supplies Ltd',
    address: 'Plot 12, Msimbazi Street, Dar es Salaam',
    tin: '104-118-223',
    vrn: '40-012345-A',
    serial_no: '10TZ101987',
    uin: '09VFDWEBAPI-10411822310TZ101987',
    tax_office: 'Ilala',
    mobile: '0754 123 456',
    receipt_no: '4471',
    receipt_date: '2026-12-01',
    receipt_time: '10:45:12',
    z_number: '20261201',
    tax_rate_a: 18,
    lines: [
      ['A4 Paper Ream 80gsm', 5, 75000],
      ['Toner Cartridge 26A', 1, 185000],
      ['Stapler Heavy Duty', 2, 24000],
    ],
  },
  {
    supplier_name: 'Mwanza Lakeside Fuel Station',
    address: 'Kenyatta Road, Mwanza',
    tin: '117-450-981',
    vrn: '40-077812-K',
    serial_no: '00010TZ100551',
    uin: '09VFDWEBAPI-11745098110TZ100551',
    tax_office: 'Nyamagana',
    mobile: '0768 550 210',
    customer_name: 'Acme Logistics Ltd',
    customer_id_type: 'TIN',
    customer_id: '132-908-776',
    customer_mobile: '0713 000 111',
    receipt_no: '98213',
    receipt_date: '2026-12-03',
    receipt_time: '07:12:40',
    z_number: '20261203',
    tax_rate_a: 18,
    lines: [['Diesel (litres)', 45.5, 145600]],
  },
  {
    supplier_name: 'Dar Fresh Grocers',
    address: 'Mikocheni B, Dar es Salaam',
    tin: '120-334-567',
    vrn: '40-098765-C',
    serial_no: '10TZ104420',
    tax_office: 'Kinondoni',
    receipt_no: '1207',
    receipt_date: '2026-12-05',
    receipt_time: '18:02:09',
    z_number: '20261205',
    tax_rate_a: 18,
    lines: [
      ['Drinking Water 12x1.5L', 3, 36000],
      ['Coffee Beans 1kg', 2, 64000],
      ['Sugar 2kg', 2, 11000],
      ['Milk 1L', 6, 15600],
      ['Tea Bags 100s', 2, 9000],
      ['Paper Cups 50s', 4, 10000],
      ['Biscuits Assorted', 5, 12500],
    ],
  },
  {
    supplier_name: 'Uzima Pharmacy',
    tin: '129-001-442',
    serial_no: '10TZ109003',
    receipt_no: '560',
    receipt_date: '2026-12-08',
    receipt_time: '12:30:00',
    z_number: '20261208',
    exempt: true,
    lines: [
      ['First Aid Kit', 1, 48000],
      ['Paracetamol 500mg x100', 2, 9000],
    ],
  },
];

/** A receipt's verification code as printed: the device serial's significant end, "_", the number. */
export function codeOf(fields: Pick<ReceiptFields, 'serial_no' | 'receipt_no'>): string {
  const serial = (fields.serial_no ?? '').replace(/^0+/, '').slice(-10);
  return `${serial}_${fields.receipt_no ?? ''}`.toUpperCase();
}

function receiptOf(canned: CannedReceipt): ReceiptFields {
  const { lines, exempt, ...fields } = canned;
  const incl = round2(lines.reduce((sum, [, , amount]) => sum + amount, 0));
  const excl = exempt === true ? incl : round2(incl / (1 + (fields.tax_rate_a ?? 18) / 100));
  return {
    ...fields,
    total_incl_of_tax: incl,
    total_excl_of_tax: excl,
    total_tax: round2(incl - excl),
    items: lines.map(([description, qty, amount], index) => ({
      id: String(index + 1),
      description,
      qty,
      amount,
    })),
  };
}

const BY_CODE = new Map(CANNED.map((canned) => [codeOf(canned), receiptOf(canned)]));

/** The verification codes the canned look-up knows, in order. */
export const KNOWN_CODES: readonly string[] = [...BY_CODE.keys()];

/** The receipt the verification site holds for a scanned text; a clear refusal otherwise. */
export function lookUpReceipt(scanned: string): ReceiptFields {
  const code = verificationCode(scanned);
  const found = BY_CODE.get(code);
  if (!found) {
    throw notFound(
      `TRA has no receipt with the verification code ${code}. Check the code and try again.`,
    );
  }
  return { ...structuredClone(found), scanned_content: scanned.trim() };
}

/** The largest picture the decoder takes. */
export const MAX_PICTURE_BYTES = 10 * 1024 * 1024;

const MARKER = 'VFDQR:';

/**
 * Reads the QR code of a receipt picture. The stand-in has no image decoder: a picture "holds" a
 * code when its bytes carry the marker "VFDQR:" followed by the code (a PNG text chunk, say);
 * any other picture has none, and the client falls back to its own decoder.
 */
export function decodePicture(bytes: Buffer, mimeType: string): string {
  if (!isPicture(bytes, mimeType)) {
    throw new HttpError(
      415,
      'The file is not a picture. Upload a photo of the receipt (PNG, JPEG, WebP...).',
    );
  }
  const text = bytes.toString('latin1');
  const at = text.indexOf(MARKER);
  if (at < 0) throw new HttpError(422, 'No QR code was found in the picture.');
  const match = /^[A-Za-z0-9_:/.%-]{1,500}/.exec(text.slice(at + MARKER.length));
  if (!match) throw new HttpError(422, 'No QR code was found in the picture.');
  return match[0];
}

function isPicture(bytes: Buffer, mimeType: string): boolean {
  const head = bytes.subarray(0, 12);
  const png = head
    .subarray(0, 8)
    .equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
  const jpeg = head[0] === 0xff && head[1] === 0xd8;
  const gif = head.subarray(0, 4).toString('latin1') === 'GIF8';
  const webp =
    head.subarray(0, 4).toString('latin1') === 'RIFF' &&
    head.subarray(8, 12).toString('latin1') === 'WEBP';
  return (
    png ||
    jpeg ||
    gif ||
    webp ||
    (mimeType.startsWith('image/') && bytes.length > 0 && !mimeType.includes('svg'))
  );
}
