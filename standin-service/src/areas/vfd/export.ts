import ExcelJS from 'exceljs';
import type { ReceiptRecord, ReturnRecord } from './records.ts';

// A VAT return as an Excel workbook: a summary sheet, one row per receipt, and one row per item.

const amount = (value: number | undefined): number =>
  typeof value === 'number' && Number.isFinite(value) ? value : 0;

const MONEY = '#,##0.00';

/** The download name of a return's workbook: its name in letters, digits and dashes. */
export function workbookName(record: ReturnRecord): string {
  const slug = record.name
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, 80);
  return `${slug || 'vat-return'}.xlsx`;
}

export async function workbookOf(record: ReturnRecord, list: ReceiptRecord[]): Promise<Buffer> {
  const book = new ExcelJS.Workbook();
  book.creator = 'Velmora VFD Scanner';

  const summary = book.addWorksheet('Summary');
  summary.columns = [{ width: 28 }, { width: 40 }];
  const totals = list.reduce(
    (sum, receipt) => ({
      excl: sum.excl + amount(receipt.total_excl_of_tax),
      tax: sum.tax + amount(receipt.total_tax),
      incl: sum.incl + amount(receipt.total_incl_of_tax),
    }),
    { excl: 0, tax: 0, incl: 0 },
  );
  const rows: [string, string | number][] = [
    ['VAT Return', record.name],
    ['Period', `${record.start_date} — ${record.end_date}`],
    ['Type', record.return_session_type],
    ['Status', record.status],
    ['Receipts', list.length],
    ['Total Exclusive of Tax (TZS)', totals.excl],
    ['VAT (TZS)', totals.tax],
    ['Total Inclusive of Tax (TZS)', totals.incl],
  ];
  for (const row of rows) summary.addRow(row);
  summary.getColumn(1).font = { bold: true };
  for (const index of [6, 7, 8]) summary.getCell(index, 2).numFmt = MONEY;

  const sheet = book.addWorksheet('Receipts');
  sheet.columns = [
    { header: 'Receipt No', key: 'receipt_no', width: 14 },
    { header: 'Date', key: 'receipt_date', width: 12 },
    { header: 'Time', key: 'receipt_time', width: 10 },
    { header: 'Supplier', key: 'supplier_name', width: 32 },
    { header: 'TIN', key: 'tin', width: 14 },
    { header: 'VRN', key: 'vrn', width: 14 },
    { header: 'Serial No', key: 'serial_no', width: 16 },
    { header: 'Z Number', key: 'z_number', width: 12 },
    { header: 'Excl. Tax', key: 'excl', width: 16, style: { numFmt: MONEY } },
    { header: 'Tax', key: 'tax', width: 14, style: { numFmt: MONEY } },
    { header: 'Incl. Tax', key: 'incl', width: 16, style: { numFmt: MONEY } },
    { header: 'Synced', key: 'synced', width: 8 },
    { header: 'Verification Code', key: 'scanned_content', width: 40 },
  ];
  sheet.getRow(1).font = { bold: true };
  for (const receipt of list) {
    sheet.addRow({
      ...receipt,
      excl: amount(receipt.total_excl_of_tax),
      tax: amount(receipt.total_tax),
      incl: amount(receipt.total_incl_of_tax),
      synced: receipt.synced ? 'Yes' : 'No',
    });
  }

  const items = book.addWorksheet('Items');
  items.columns = [
    { header: 'Receipt No', key: 'receipt_no', width: 14 },
    { header: 'Supplier', key: 'supplier_name', width: 32 },
    { header: 'Description', key: 'description', width: 36 },
    { header: 'Qty', key: 'qty', width: 8 },
    { header: 'Amount', key: 'amount', width: 16, style: { numFmt: MONEY } },
  ];
  items.getRow(1).font = { bold: true };
  for (const receipt of list) {
    for (const item of receipt.items) {
      items.addRow({
        receipt_no: receipt.receipt_no,
        supplier_name: receipt.supplier_name,
        description: item.description,
        qty: item.qty,
        amount: item.amount,
      });
    }
  }
  return Buffer.from(await book.xlsx.writeBuffer());
}
