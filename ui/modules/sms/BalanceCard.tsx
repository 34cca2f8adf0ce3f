import { CreditCard, MessageSquare } from 'lucide-react';
import { useState } from 'react';
import { useStoreValue } from '../../core/store/createStore';
import { formatNumber } from '../shared/format';
import { primaryButton } from '../shared/formStyles';
import { expiryText } from './rules';
import { smsStore } from './smsStore';
import { TopUpDialog } from './TopUpDialog';

/** The prepaid units, what has been used, when they run out, and the way to buy more. */
export function BalanceCard({ orgId }: { orgId: string }) {
  const balance = useStoreValue(smsStore, (state) => state.balance);
  const [toppingUp, setToppingUp] = useState(false);
  const hasUnits = balance !== null && balance.available_units > 0;
  const usedShare =
    balance === null || balance.total_units === 0 ? 0 : balance.used_units / balance.total_units;

  return (
    <section className="flex flex-col gap-3 rounded-md border p-4" aria-label="SMS Balance">
      <h2 className="flex items-center gap-2 font-semibold">
        <CreditCard className="h-4 w-4" aria-hidden />
        SMS Balance
      </h2>
      {hasUnits ? (
        <>
          <div>
            <p className="text-xs text-muted-foreground">Available Units</p>
            <p className="text-3xl font-semibold" data-testid="sms-available-units">
              {formatNumber(balance.available_units)}
            </p>
          </div>
          <div className="flex flex-col gap-1 text-sm">
            <div className="flex justify-between">
              <span className="text-muted-foreground">Used</span>
              <span>{`${formatNumber(balance.used_units)} / ${formatNumber(balance.total_units)}`}</span>
            </div>
            <div className="h-2 overflow-hidden rounded-full bg-muted">
              <div
                className="h-full rounded-full bg-primary"
                style={{ width: `${String(Math.min(100, usedShare * 100))}%` }}
              />
            </div>
            <div className="flex justify-between">
              <span className="text-muted-foreground">Expires:</span>
              <span>{expiryText(balance)}</span>
            </div>
          </div>
          <button
            type="button"
            className={primaryButton}
            onClick={() => {
              setToppingUp(true);
            }}
          >
            Top Up
          </button>
        </>
      ) : (
        <div className="flex flex-col items-center gap-2 py-2 text-center">
          <MessageSquare className="h-8 w-8 text-muted-foreground" aria-hidden />
          <p className="font-medium">No SMS credits</p>
          <p className="text-sm text-muted-foreground">
            Purchase credits to start sending SMS messages.
          </p>
          <button
            type="button"
            className={primaryButton}
            onClick={() => {
              setToppingUp(true);
            }}
          >
            Purchase Now
          </button>
        </div>
      )}
      {toppingUp && (
        <TopUpDialog
          orgId={orgId}
          onClose={() => {
            setToppingUp(false);
          }}
        />
      )}
    </section>
  );
}
