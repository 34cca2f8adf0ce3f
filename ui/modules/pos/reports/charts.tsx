import { formatMoney } from '../../shared/format';
import { ListTable } from '../ListTable';
import type { Dashboard } from '../types';
import { capitalize } from './reportDefs';

const METHOD_COLOURS: Record<string, string> = {
  cash: 'bg-green-500',
  mpesa: 'bg-blue-500',
  airtel_money: 'bg-red-500',
  tigo_pesa: 'bg-yellow-500',
};
const METHOD_LABELS: Record<string, string> = {
  cash: 'Cash',
  mpesa: 'M-Pesa',
  airtel_money: 'Airtel Money',
  tigo_pesa: 'Tigo Pesa',
};

/** "Mon" for a week or less of days, else "Jan 5". */
function dayLabel(date: string, days: number): string {
  const [year = 0, month = 1, day = 1] = date.split('-').map(Number);
  const value = new Date(year, month - 1, day);
  return days <= 7
    ? value.toLocaleDateString('en-US', { weekday: 'short' })
    : value.toLocaleDateString('en-US', { month: 'short', day: 'numeric' });
}

const percentOf = (value: number, largest: number) =>
  largest <= 0 ? 0 : Math.round((value / largest) * 100);

/** Revenue over time, payment methods and top products, drawn as plain bars. */
export function Bars({ data }: { data: Dashboard }) {
  const days = data.revenue_by_day;
  const largestDay = Math.max(0, ...days.map((entry) => entry.revenue));
  const methods = data.sales_by_payment_method;
  const paid = methods.reduce((sum, entry) => sum + entry.amount, 0);
  const top = data.top_products;
  const largestProduct = Math.max(0, ...top.map((entry) => entry.revenue));
  return (
    <div className="grid gap-4 lg:grid-cols-3">
      <section
        aria-label="Revenue Over Time"
        className="rounded-lg border bg-card p-4 lg:col-span-3"
      >
        <h2 className="mb-3 font-semibold">Revenue Over Time</h2>
        {largestDay === 0 ? (
          <p className="py-10 text-center text-sm text-muted-foreground">No sales in this period</p>
        ) : (
          <div className="flex h-[180px] items-end gap-1">
            {days.map((entry) => (
              <div
                key={entry.date}
                className="flex h-full flex-1 flex-col items-center justify-end gap-1"
                title={`${entry.date}: ${formatMoney(entry.revenue)}`}
              >
                <div
                  data-testid="revenue-bar"
                  className="w-full rounded-t bg-primary/70"
                  style={{ height: `${String(percentOf(entry.revenue, largestDay))}%` }}
                />
                <span className="text-[10px] text-muted-foreground">
                  {dayLabel(entry.date, days.length)}
                </span>
              </div>
            ))}
          </div>
        )}
      </section>
      <section aria-label="Payment Methods" className="rounded-lg border bg-card p-4">
        <h2 className="mb-3 font-semibold">Payment Methods</h2>
        {paid === 0 ? (
          <p className="py-6 text-center text-sm text-muted-foreground">
            No payments in this period
          </p>
        ) : (
          <ul className="flex flex-col gap-2 text-sm">
            {methods.map((entry) => (
              <li key={entry.method}>
                <div className="flex justify-between">
                  <span>{METHOD_LABELS[entry.method] ?? capitalize(entry.method)}</span>
                  <span>{`${formatMoney(entry.amount)} (${String(percentOf(entry.amount, paid))}%)`}</span>
                </div>
                <div className="h-2 rounded bg-muted">
                  <div
                    className={`h-2 rounded ${METHOD_COLOURS[entry.method] ?? 'bg-primary'}`}
                    style={{ width: `${String(percentOf(entry.amount, paid))}%` }}
                  />
                </div>
              </li>
            ))}
          </ul>
        )}
      </section>
      <section aria-label="Top Products" className="rounded-lg border bg-card p-4 lg:col-span-2">
        <h2 className="mb-3 font-semibold">Top Products</h2>
        {top.length === 0 ? (
          <p className="py-6 text-center text-sm text-muted-foreground">No sales in this period</p>
        ) : (
          <ul className="flex flex-col gap-2 text-sm">
            {top.map((entry, index) => (
              <li key={entry.product_name}>
                <div className="flex justify-between">
                  <span>{entry.product_name}</span>
                  <span>{`${formatMoney(entry.revenue)} · ${String(entry.quantity)} sold`}</span>
                </div>
                <div className="h-2 rounded bg-muted">
                  <div
                    className="h-2 rounded bg-primary"
                    style={{
                      width: `${String(percentOf(entry.revenue, largestProduct))}%`,
                      opacity: Math.max(0.1, 1 - index * 0.12),
                    }}
                  />
                </div>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}

/** "Branch Performance": locations by revenue, the best highlighted, with a total row. */
export function BranchTable({ rows }: { rows: Dashboard['branch_comparison'] }) {
  const sorted = [...rows].sort((a, b) => b.revenue - a.revenue);
  const revenue = sorted.reduce((sum, row) => sum + row.revenue, 0);
  const sales = sorted.reduce((sum, row) => sum + row.sales_count, 0);
  const items = sorted.reduce((sum, row) => sum + row.items_sold, 0);
  return (
    <section aria-label="Branch Performance" className="rounded-lg border bg-card p-4">
      <h2 className="mb-3 font-semibold">Branch Performance</h2>
      {sorted.length === 0 ? (
        <p className="text-sm text-muted-foreground">No locations found</p>
      ) : (
        <ListTable headings={['Location', 'Revenue', 'Sales', 'Items Sold', 'Avg Sale']}>
          {sorted.map((row, index) => (
            <tr
              key={row.location_id}
              className={`border-t ${index === 0 ? 'bg-primary/10 font-medium' : ''}`}
            >
              <td className="py-1.5">{row.location_name}</td>
              <td>{formatMoney(row.revenue)}</td>
              <td>{row.sales_count}</td>
              <td>{row.items_sold}</td>
              <td>{formatMoney(row.average_sale)}</td>
            </tr>
          ))}
          <tr className="border-t font-semibold">
            <td className="py-1.5">Total</td>
            <td>{formatMoney(revenue)}</td>
            <td>{sales}</td>
            <td>{items}</td>
            <td>{formatMoney(Math.round(revenue / (sales || 1)))}</td>
          </tr>
        </ListTable>
      )}
    </section>
  );
}
