import { useEffect, useState } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { PaymentDialog } from '../../core/payments/PaymentDialog';
import { formatNumber } from '../shared/format';
import { primaryButton, secondaryButton } from '../shared/formStyles';
import { Chip } from '../shared/Chip';
import { smsApi } from './api';
import { packageLook } from './looks';
import { refreshBalance, refreshMessages } from './smsStore';
import type { SmsPackage } from './types';

interface Props {
  orgId: string;
  onClose: () => void;
}

/** The packages on sale; choosing one takes the payment, and a completed payment adds its units. */
export function TopUpDialog({ orgId, onClose }: Props) {
  const [packages, setPackages] = useState<SmsPackage[] | null>(null);
  const [failed, setFailed] = useState(false);
  const [chosen, setChosen] = useState<SmsPackage | null>(null);

  useEffect(() => {
    let live = true;
    smsApi
      .listPackages(orgId)
      .then((list) => {
        if (live) setPackages(list);
      })
      .catch((error: unknown) => {
        console.error('[SMS] Failed to load packages:', error);
        if (live) setFailed(true);
      });
    return () => {
      live = false;
    };
  }, [orgId]);

  if (chosen !== null) {
    return (
      <PaymentDialog
        amount={chosen.price}
        description={`${chosen.name} SMS Package (${String(chosen.sms_units)} units)`}
        metadata={{ module: 'sms', package_id: chosen.id, org_id: orgId }}
        onSuccess={() => {
          setChosen(null);
          onClose();
          void refreshBalance(orgId);
          void refreshMessages(orgId);
        }}
        onCancel={() => {
          setChosen(null);
        }}
      />
    );
  }

  return (
    <DialogFrame title="Top Up SMS Credits" onClose={onClose}>
      <p className="-mt-2 text-sm text-muted-foreground">
        Choose a package that fits your messaging needs
      </p>
      {failed && <p className="text-sm text-destructive">Failed to load packages</p>}
      {!failed && packages === null && (
        <p className="text-sm text-muted-foreground">Loading packages...</p>
      )}
      {packages !== null && (
        <ul className="flex max-h-[60vh] flex-col gap-3 overflow-auto">
          {packages.map((pack) => {
            const look = packageLook(pack.name);
            const popular = pack.name === 'Standard';
            return (
              <li
                key={pack.id}
                className={`flex flex-col gap-2 rounded-md border p-3 ${popular ? 'border-primary ring-1 ring-primary' : ''}`}
              >
                <div className="flex items-center justify-between">
                  <Chip look={look.badge}>{`${look.emoji} ${pack.name}`}</Chip>
                  {popular && (
                    <span className="text-xs font-medium text-primary">⭐ Most Popular</span>
                  )}
                </div>
                <p>
                  <span className="text-2xl font-semibold">{formatNumber(pack.sms_units)}</span>{' '}
                  <span className="text-sm text-muted-foreground">SMS units</span>
                </p>
                <div className="flex items-center justify-between text-sm">
                  <span className="font-medium">{`TZS ${formatNumber(pack.price)}`}</span>
                  <span className="text-muted-foreground">
                    {`TZS ${String(Math.round(pack.price_per_sms))}/sms · 30 days`}
                  </span>
                </div>
                <button
                  type="button"
                  className={`${primaryButton} justify-center`}
                  aria-label={`Select Package ${pack.name}`}
                  onClick={() => {
                    setChosen(pack);
                  }}
                >
                  Select Package
                </button>
              </li>
            );
          })}
        </ul>
      )}
      <p className="text-xs text-muted-foreground">
        All packages are valid for 30 days from purchase date. Credits are non-refundable.
      </p>
      <div className="flex justify-end">
        <button type="button" className={secondaryButton} onClick={onClose}>
          Cancel
        </button>
      </div>
    </DialogFrame>
  );
}
