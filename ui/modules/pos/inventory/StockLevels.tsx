import { useEffect, useState } from 'react';
import { posApi } from '../api';
import { useSettled } from '../hooks';
import { ListTable } from '../ListTable';
import { fixedLocation, type PosScreenProps } from '../screen';
import type { Balance } from '../types';
import { LocationFilter } from './LocationFilter';
import { AdjustDialog, StockMoveDialog } from './StockDialogs';
import type { InventoryData } from './useInventoryData';

function stockStatus(balance: Pick<Balance, 'quantity' | 'low_stock_threshold'>) {
  if (balance.quantity <= 0) return { label: 'Out of Stock', tone: 'text-red-600' };
  if (balance.quantity <= balance.low_stock_threshold)
    return { label: 'Low Stock', tone: 'text-yellow-600' };
  return { label: 'In Stock', tone: 'text-green-600' };
}

type Open = { kind: 'in' | 'out' | 'adjust'; productId?: string; locationId?: string } | null;

/** What is on hand, where, with goods in and out and physical counts for managers. */
export function StockLevels(props: PosScreenProps & { data: InventoryData }) {
  const { orgId, permissions, data } = props;
  const fixed = fixedLocation(props);
  const manage = permissions.has('pos.inventory.write');
  const [locationId, setLocationId] = useState(fixed ?? '');
  const [text, setText] = useState('');
  const needle = useSettled(text.trim().toLowerCase(), 300);
  const [lowOnly, setLowOnly] = useState(false);
  const [rows, setRows] = useState<Balance[] | null>(null);
  const [round, setRound] = useState(0);
  const [open, setOpen] = useState<Open>(null);

  useEffect(() => {
    let alive = true;
    const allowed = props.assignedLocations;
    posApi
      .getBalances(orgId, { location_id: locationId || undefined, low_stock: lowOnly || undefined })
      .then((found) => {
        if (!alive) return;
        setRows(
          fixed !== null || manage || allowed.length === 0
            ? found
            : found.filter((row) => allowed.includes(row.location_id)),
        );
      })
      .catch((error: unknown) => {
        console.error('[POS] Failed to load balances:', error);
        if (alive) setRows((previous) => previous ?? []);
      });
    return () => {
      alive = false;
    };
  }, [orgId, locationId, lowOnly, round, fixed, manage, props.assignedLocations]);

  const visibleLocations =
    manage || props.assignedLocations.length === 0
      ? data.locations
      : data.locations.filter((location) => props.assignedLocations.includes(location.id));
  const shown = (rows ?? []).filter(
    (row) =>
      needle === '' ||
      row.product_name.toLowerCase().includes(needle) ||
      (row.sku ?? '').toLowerCase().includes(needle),
  );
  const done = () => {
    setOpen(null);
    setRound((value) => value + 1);
  };

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        <LocationFilter
          locations={visibleLocations}
          fixed={fixed}
          value={locationId}
          onChange={setLocationId}
        />
        <input
          type="search"
          aria-label="Search stock"
          placeholder="Search by name or SKU..."
          className="rounded-md border bg-background px-3 py-2 text-sm"
          value={text}
          onChange={(event) => {
            setText(event.target.value);
          }}
        />
        <label className="flex items-center gap-1 text-sm">
          <input
            type="checkbox"
            checked={lowOnly}
            onChange={(event) => {
              setLowOnly(event.target.checked);
            }}
          />
          Low Stock Only
        </label>
        {manage && (
          <span className="ml-auto flex gap-2">
            <button
              type="button"
              className="rounded-md bg-primary px-3 py-2 text-sm text-primary-foreground"
              onClick={() => {
                setOpen({ kind: 'in' });
              }}
            >
              Stock In
            </button>
            <button
              type="button"
              className="rounded-md border px-3 py-2 text-sm"
              onClick={() => {
                setOpen({ kind: 'out' });
              }}
            >
              Stock Out
            </button>
          </span>
        )}
      </div>
      <div className="min-h-0 overflow-auto">
        <ListTable
          label="Stock levels"
          headings={[
            'Product Name',
            'SKU',
            locationId === '' && 'Location',
            'Quantity',
            'Unit',
            'Threshold',
            'Status',
            manage && 'Actions',
          ]}
        >
          {shown.map((row) => {
            const status = stockStatus(row);
            const place =
              data.locations.find((location) => location.id === row.location_id)?.name ?? '';
            return (
              <tr key={`${row.location_id}-${row.product_id}`} className="border-t">
                <td className="py-1.5">{row.product_name}</td>
                <td>{row.sku ?? '—'}</td>
                {locationId === '' && <td>{place}</td>}
                <td>{row.quantity.toLocaleString('en-TZ')}</td>
                <td>{row.unit}</td>
                <td>{row.low_stock_threshold}</td>
                <td className={status.tone}>{status.label}</td>
                {manage && (
                  <td className="flex gap-2 py-1.5 text-xs">
                    {(['in', 'out', 'adjust'] as const).map((kind) => (
                      <button
                        key={kind}
                        type="button"
                        className="text-primary"
                        onClick={() => {
                          setOpen({
                            kind,
                            productId: row.product_id,
                            locationId: row.location_id,
                          });
                        }}
                      >
                        {kind === 'in' ? 'Stock In' : kind === 'out' ? 'Stock Out' : 'Adjust'}
                      </button>
                    ))}
                  </td>
                )}
              </tr>
            );
          })}
        </ListTable>
        {rows !== null && shown.length === 0 && (
          <p className="py-6 text-center text-sm text-muted-foreground">No stock found</p>
        )}
      </div>
      {open !== null && open.kind !== 'adjust' && (
        <StockMoveDialog
          orgId={orgId}
          direction={open.kind}
          data={data}
          productId={open.productId}
          locationId={open.locationId}
          onClose={() => {
            setOpen(null);
          }}
          onDone={done}
        />
      )}
      {open?.kind === 'adjust' && (
        <AdjustDialog
          orgId={orgId}
          data={data}
          productId={open.productId}
          locationId={open.locationId}
          onClose={() => {
            setOpen(null);
          }}
          onDone={done}
        />
      )}
    </div>
  );
}
