import { useReducer, useState } from 'react';
import { TabBar } from '../../core/components/TabBar';
import { useModuleContext, type ModuleContext } from '../shared/moduleContext';
import { cartReducer } from './cart';
import { Checkout } from './checkout/Checkout';
import { InventoryTab } from './inventory/InventoryTab';
import { usePosAccess } from './permissions';
import { ProductsTab } from './products/ProductsTab';
import { ReportsTab } from './reports/ReportsTab';
import { SettingsTab } from './settings/SettingsTab';
import type { PosScreenProps } from './screen';

type Tab = 'checkout' | 'products' | 'inventory' | 'reports' | 'settings';
const TAB_KEY = 'pos_active_tab';
const TABS: { key: Tab; needs: string | null }[] = [
  { key: 'checkout', needs: 'pos.sales.write' },
  { key: 'products', needs: null },
  { key: 'inventory', needs: 'pos.inventory.read' },
  { key: 'reports', needs: 'pos.reports.read' },
  { key: 'settings', needs: 'pos.config.write' },
];

const label = (key: string) => key.charAt(0).toUpperCase() + key.slice(1);

/** The point of sale: the till, products, inventory, reports and settings. */
export function POSModule() {
  const { org, ...rest } = useModuleContext();
  if (org === null) {
    return (
      <div className="flex h-full items-center justify-center p-10 text-sm text-muted-foreground">
        No organization selected
      </div>
    );
  }
  return <POSScreen key={org.id} context={{ org, ...rest }} />;
}

function POSScreen({ context }: { context: ModuleContext }) {
  const { org, userId, isAdmin } = context;
  const access = usePosAccess(org.id, userId, isAdmin);
  const [cart, dispatch] = useReducer(cartReducer, []);
  const [tab, setTabState] = useState<Tab | null>(
    () => sessionStorage.getItem(TAB_KEY) as Tab | null,
  );

  const shown = TABS.filter((entry) => entry.needs === null || access.permissions.has(entry.needs));
  const active = shown.find((entry) => entry.key === tab)?.key ?? shown[0]?.key ?? 'products';

  if (access.loading) {
    return <div className="p-6 text-sm text-muted-foreground">Loading...</div>;
  }
  const setTab = (next: Tab) => {
    sessionStorage.setItem(TAB_KEY, next);
    setTabState(next);
  };
  const props: PosScreenProps = {
    orgId: org.id,
    orgName: org.name,
    userId,
    permissions: access.permissions,
    assignedLocations: access.entry?.location_ids ?? [],
  };
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3 p-4">
      <header>
        <h1 className="text-xl font-semibold">Point of Sale</h1>
        <p className="text-sm text-muted-foreground">{org.name}</p>
      </header>
      <TabBar
        tabs={shown.map((entry) => ({ key: entry.key, label: label(entry.key) }))}
        active={active}
        onSelect={setTab}
        label="Point of Sale"
      />
      <div className="flex min-h-0 flex-1 flex-col">
        {active === 'checkout' && <Checkout {...props} cart={cart} dispatch={dispatch} />}
        {active === 'products' && <ProductsTab {...props} />}
        {active === 'inventory' && <InventoryTab {...props} />}
        {active === 'reports' && <ReportsTab {...props} />}
        {active === 'settings' && <SettingsTab {...props} />}
      </div>
    </div>
  );
}

export default POSModule;
