import { useEffect, useState } from 'react';
import { DatePicker } from '../../../core/components/DatePicker';
import { formatLocalDateTime } from '../../shared/format';
import { PageControl } from '../../shared/PageControl';
import { pageCount } from '../../shared/paging';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { posApi } from '../api';
import { ListTable } from '../ListTable';
import { fixedLocation, type PosScreenProps } from '../screen';
import type { StockTransaction } from '../types';
import { LocationFilter } from './LocationFilter';
import type { InventoryData } from './useInventoryData';

const PAGE = 50;
const REFERENCE_LABELS: Record<string, string> = {
  purchase: 'Purchase',
  return_customer: 'Customer Return',
  opening: 'Opening Stock',
  damage: 'Damage',
  return_supplier: 'Supplier Return',
  sale: 'Sale',
  transfer: 'Transfer',
  adjustment: 'Adjustment',
};

interface Filters {
  from: string;
  to: string;
  location_id: string;
  tx_type: string;
  reference_type: string;
}

/** "Transaction History": the stock ledger, fifty lines a page. */
export function History(props: PosScreenProps & { data: InventoryData }) {
  const fixed = fixedLocation(props);
  const [filters, setFilters] = useState<Filters>({
    from: '',
    to: '',
    location_id: fixed ?? '',
    tx_type: '',
    reference_type: '',
  });
  const [offset, setOffset] = useState(0);
  const [search, setSearch] = useState('');
  const [page, setPage] = useState<{ rows: StockTransaction[]; total: number } | null>(null);
  const key = JSON.stringify([filters, offset]);
  const [doneKey, setDoneKey] = useState<string | null>(null);
  const loading = doneKey !== key;

  useEffect(() => {
    let alive = true;
    posApi
      .getHistory(props.orgId, { ...filters, limit: PAGE, offset })
      .then(({ transactions, total }) => {
        if (alive) setPage({ rows: transactions, total });
      })
      .catch((error: unknown) => {
        console.error('[POS] Failed to load history:', error);
      })
      .finally(() => {
        if (alive) setDoneKey(key);
      });
    return () => {
      alive = false;
    };
  }, [props.orgId, filters, offset, key]);

  const change = (patch: Partial<Filters>) => {
    setFilters({ ...filters, ...patch });
    setOffset(0);
  };
  const needle = search.trim().toLowerCase();
  const rows = (page?.rows ?? []).filter(
    (row) => needle === '' || row.product_name.toLowerCase().includes(needle),
  );
  const total = page?.total ?? 0;

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <h2 className="font-semibold">Transaction History</h2>
      <div className="flex flex-wrap items-center gap-2">
        <DatePicker
          value={filters.from}
          onChange={(from) => {
            change({ from });
          }}
          placeholder="From"
          label="From date"
        />
        <DatePicker
          value={filters.to}
          onChange={(to) => {
            change({ to });
          }}
          placeholder="To"
          label="To date"
        />
        <LocationFilter
          locations={props.data.locations}
          fixed={fixed}
          value={filters.location_id}
          onChange={(location_id) => {
            change({ location_id });
          }}
        />
        <SelectDropdown
          aria-label="Type"
          value={filters.tx_type}
          onChange={(tx_type) => {
            change({ tx_type });
          }}
          options={[
            { value: '', label: 'All Types' },
            { value: 'stock_in', label: 'Stock In' },
            { value: 'stock_out', label: 'Stock Out' },
          ]}
        />
        <SelectDropdown
          aria-label="Reference type"
          value={filters.reference_type}
          onChange={(reference_type) => {
            change({ reference_type });
          }}
          options={[
            { value: '', label: 'All References' },
            ...Object.entries(REFERENCE_LABELS).map(([value, label]) => ({ value, label })),
          ]}
        />
        <input
          type="search"
          aria-label="Search product"
          placeholder="Search product..."
          className="rounded-md border bg-background px-3 py-2 text-sm"
          value={search}
          onChange={(event) => {
            setSearch(event.target.value);
          }}
        />
      </div>
      <p className="text-sm text-muted-foreground">{`${String(total)} ${total === 1 ? 'transaction' : 'transactions'}`}</p>
      {loading && page === null ? (
        <p className="text-sm text-muted-foreground">Loading history...</p>
      ) : rows.length === 0 ? (
        <p className="py-6 text-center text-sm text-muted-foreground">No transactions found</p>
      ) : (
        <div className="min-h-0 overflow-auto">
          <ListTable
            label="Transaction history"
            headings={[
              'Date',
              'Product',
              'Location',
              'Type',
              'Quantity',
              'Reference',
              'By',
              'Notes',
            ]}
          >
            {rows.map((row) => (
              <tr key={row.id} className="border-t">
                <td className="py-1.5">{formatLocalDateTime(row.created_at)}</td>
                <td>{row.product_name}</td>
                <td>{row.location_name}</td>
                <td className={row.tx_type === 'stock_in' ? 'text-green-600' : 'text-red-600'}>
                  {row.tx_type === 'stock_in' ? 'In' : 'Out'}
                </td>
                <td>{row.quantity}</td>
                <td>{REFERENCE_LABELS[row.reference_type] ?? row.reference_type}</td>
                <td>{row.created_by_name ?? '—'}</td>
                <td>{row.notes ?? ''}</td>
              </tr>
            ))}
          </ListTable>
        </div>
      )}
      <PageControl
        page={offset / PAGE + 1}
        pages={pageCount(total, PAGE)}
        busy={loading}
        onPageChange={(next) => {
          setOffset((next - 1) * PAGE);
        }}
      />
    </div>
  );
}
