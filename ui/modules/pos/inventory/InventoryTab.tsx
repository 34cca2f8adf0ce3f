import { useState } from 'react';
import { TabBar } from '../../../core/components/TabBar';
import type { PosScreenProps } from '../screen';
import { Discrepancies } from './Discrepancies';
import { History } from './History';
import { Locations } from './Locations';
import { StockLevels } from './StockLevels';
import { Transfers } from './Transfers';
import { useInventoryData } from './useInventoryData';

type Section = 'stock' | 'history' | 'transfers' | 'discrepancies' | 'locations';

/** Stock per location, its history, transfers, discrepancies and the locations themselves. */
export function InventoryTab(props: PosScreenProps) {
  const data = useInventoryData(props.orgId);
  const [section, setSection] = useState<Section>('stock');
  const transfers = props.permissions.has('pos.inventory.transfer');
  const tabs: { key: Section; label: string }[] = [
    { key: 'stock', label: 'Stock Levels' },
    { key: 'history', label: 'History' },
    ...(transfers
      ? [
          { key: 'transfers' as const, label: 'Transfers' },
          { key: 'discrepancies' as const, label: 'Discrepancies' },
        ]
      : []),
    ...(props.permissions.has('pos.config.write')
      ? [{ key: 'locations' as const, label: 'Locations' }]
      : []),
  ];
  const active = tabs.some((tab) => tab.key === section) ? section : 'stock';
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <TabBar tabs={tabs} active={active} onSelect={setSection} label="Inventory" variant="pill" />
      {active === 'stock' && <StockLevels {...props} data={data} />}
      {active === 'history' && <History {...props} data={data} />}
      {active === 'transfers' && <Transfers orgId={props.orgId} data={data} />}
      {active === 'discrepancies' && <Discrepancies orgId={props.orgId} />}
      {active === 'locations' && <Locations orgId={props.orgId} data={data} />}
    </div>
  );
}
