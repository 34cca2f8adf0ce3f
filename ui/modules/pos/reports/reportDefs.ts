import { formatMoney } from '../../shared/format';
import { writeCsv } from '../../shared/csv';
import type { PosApi } from '../api';
import type { ReportQuery, ReportRow } from '../types';

// The six reports: their columns and how each kind of cell is shown on screen and written to CSV.

export type CellFormat = 'currency' | 'date' | 'capitalize' | 'percent' | 'boolean' | 'text';
export type ReportFilter = 'dates' | 'location' | 'method' | 'status' | 'type' | 'low_stock';

export interface Column {
  key: string;
  label: string;
  format: CellFormat;
}

export interface ReportDef {
  id: string;
  name: string;
  description: string;
  columns: Column[];
  filters: ReportFilter[];
  paged: boolean;
  load: keyof PosApi;
}

const col = (key: string, label: string, format: CellFormat = 'text'): Column => ({
  key,
  label,
  format,
});

export const REPORTS: readonly ReportDef[] = [
  {
    id: 'sales',
    name: 'Sales Report',
    description: 'All completed sales with totals and payment details',
    columns: [
      col('date', 'Date', 'date'),
      col('receipt_number', 'Receipt #'),
      col('cashier_name', 'Cashier'),
      col('items_count', 'Items'),
      col('subtotal', 'Subtotal', 'currency'),
      col('discount_amount', 'Discount', 'currency'),
      col('total', 'Total', 'currency'),
      col('payment_method', 'Payment', 'capitalize'),
      col('location_name', 'Location'),
    ],
    filters: ['dates', 'location'],
    paged: true,
    load: 'getSalesReport',
  },
  {
    id: 'product_sales',
    name: 'Product Sales',
    description: 'Sales breakdown by product with margins',
    columns: [
      col('product_name', 'Product'),
      col('sku', 'SKU'),
      col('category_name', 'Category'),
      col('quantity_sold', 'Qty Sold'),
      col('revenue', 'Revenue', 'currency'),
      col('cost_total', 'Cost', 'currency'),
      col('margin', 'Margin', 'currency'),
      col('margin_percent', 'Margin %', 'percent'),
    ],
    filters: ['dates', 'location'],
    paged: false,
    load: 'getProductSalesReport',
  },
  {
    id: 'payments',
    name: 'Payment Report',
    description: 'All payments with method and status details',
    columns: [
      col('date', 'Date', 'date'),
      col('receipt_number', 'Receipt #'),
      col('method', 'Method', 'capitalize'),
      col('amount', 'Amount', 'currency'),
      col('status', 'Status', 'capitalize'),
      col('provider_tx_id', 'Provider Ref'),
      col('location_name', 'Location'),
    ],
    filters: ['dates', 'location', 'method', 'status'],
    paged: true,
    load: 'getPaymentReport',
  },
  {
    id: 'inventory',
    name: 'Inventory Report',
    description: 'Current stock levels and values across locations',
    columns: [
      col('product_name', 'Product'),
      col('sku', 'SKU'),
      col('location_name', 'Location'),
      col('quantity', 'Quantity'),
      col('unit', 'Unit'),
      col('cost_price', 'Cost Price', 'currency'),
      col('stock_value', 'Stock Value', 'currency'),
      col('is_low_stock', 'Low Stock', 'boolean'),
    ],
    filters: ['location', 'low_stock'],
    paged: false,
    load: 'getInventoryReport',
  },
  {
    id: 'stock_movements',
    name: 'Stock Movements',
    description: 'All inventory transactions with details',
    columns: [
      col('date', 'Date', 'date'),
      col('product_name', 'Product'),
      col('location_name', 'Location'),
      col('tx_type', 'Type', 'capitalize'),
      col('quantity', 'Quantity'),
      col('reference_type', 'Reference', 'capitalize'),
      col('user_name', 'User'),
      col('notes', 'Notes'),
    ],
    filters: ['dates', 'location', 'type'],
    paged: true,
    load: 'getStockMovementReport',
  },
  {
    id: 'cashier_performance',
    name: 'Cashier Performance',
    description: 'Sales performance breakdown by cashier',
    columns: [
      col('cashier_name', 'Cashier'),
      col('total_sales', 'Sales'),
      col('total_revenue', 'Revenue', 'currency'),
      col('total_items', 'Items Sold'),
      col('average_sale', 'Avg Sale', 'currency'),
      col('total_discounts', 'Discounts', 'currency'),
      col('voided_sales', 'Voided'),
    ],
    filters: ['dates', 'location'],
    paged: false,
    load: 'getCashierPerformance',
  },
];

export const PAGE_SIZE = 25;

/** The report of this id, else the first. */
export function reportById(id: string): ReportDef {
  const found = REPORTS.find((entry) => entry.id === id) ?? REPORTS[0];
  if (found === undefined) throw new Error('No reports are defined.');
  return found;
}

const isEmpty = (value: unknown) => value === null || value === undefined || value === '';

/** A service value as text (numbers and text as they are, anything else as JSON). */
const asText = (value: unknown): string =>
  typeof value === 'string'
    ? value
    : typeof value === 'number' || typeof value === 'boolean'
      ? String(value)
      : JSON.stringify(value);

/** "airtel_money" → "Airtel Money". */
export const capitalize = (value: string) =>
  value
    .replace(/_/g, ' ')
    .split(' ')
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1))
    .join(' ');

const dateTimeFormat = new Intl.DateTimeFormat('en-TZ', {
  month: 'short',
  day: 'numeric',
  year: 'numeric',
  hour: '2-digit',
  minute: '2-digit',
});

const shortDateTime = (value: string) => {
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? value : dateTimeFormat.format(date);
};

/** A cell as the screen shows it. */
export function screenCell(value: unknown, format: CellFormat): string {
  if (isEmpty(value)) return '—';
  switch (format) {
    case 'currency':
      return formatMoney(typeof value === 'number' ? value : asText(value));
    case 'date':
      return shortDateTime(asText(value));
    case 'percent':
      return `${asText(value)}%`;
    case 'capitalize':
      return capitalize(asText(value));
    case 'boolean':
      return value === true || value === 'true' ? 'Yes' : 'No';
    case 'text':
      return asText(value);
  }
}

/** A cell as the CSV file holds it: plain numbers, full ISO timestamps. */
export function exportCell(value: unknown, format: CellFormat): string {
  if (isEmpty(value)) return '';
  switch (format) {
    case 'currency':
      return asText(value);
    case 'date': {
      const date = new Date(asText(value));
      return Number.isNaN(date.getTime()) ? asText(value) : date.toISOString();
    }
    case 'percent':
      return `${asText(value)}%`;
    case 'capitalize':
      return capitalize(asText(value));
    case 'boolean':
      return value === true || value === 'true' ? 'Yes' : 'No';
    case 'text':
      return asText(value);
  }
}

/** The query of a report: each filter only when set, paging for paged reports. */
export function reportQuery(report: ReportDef, filters: ReportQuery, offset: number): ReportQuery {
  const query: ReportQuery = {};
  for (const [key, value] of Object.entries(filters) as [keyof ReportQuery, string | undefined][]) {
    if (value !== undefined && value !== '') query[key] = value as never;
  }
  if (report.paged) {
    query.limit = String(PAGE_SIZE);
    query.offset = String(offset);
  }
  return query;
}

/** The rows on screen as the CSV file. */
export function reportCsv(report: ReportDef, rows: readonly ReportRow[]): string {
  return writeCsv(
    report.columns.map((column) => column.label),
    rows.map((row) => report.columns.map((column) => exportCell(row[column.key], column.format))),
  );
}
