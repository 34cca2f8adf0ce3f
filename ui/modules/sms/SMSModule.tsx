import { useEffect, useState } from 'react';
import { TabBar } from '../../core/components/TabBar';
import { useStoreValue } from '../../core/store/createStore';
import { ModuleFrame } from '../shared/ModuleFrame';
import type { ModuleContext } from '../shared/moduleContext';
import { BatchesTab } from './BatchesTab';
import { SmsDashboard } from './SmsDashboard';
import { MessagesTab } from './MessagesTab';
import { SendTab } from './SendTab';
import { SettingsTab } from './SettingsTab';
import { loadSms, smsStore } from './smsStore';

export type SmsTab = 'send' | 'messages' | 'batches' | 'dashboard' | 'settings';

const TABS: readonly { key: SmsTab; label: string }[] = [
  { key: 'send', label: 'Send SMS' },
  { key: 'messages', label: 'Messages' },
  { key: 'batches', label: 'Batches' },
  { key: 'dashboard', label: 'Dashboard' },
  { key: 'settings', label: 'Settings' },
];

export const SMS_TAB_KEY = 'sms_active_tab';
const RETRY_AFTER_MS = 2000;

function storedTab(): SmsTab {
  const stored = sessionStorage.getItem(SMS_TAB_KEY);
  return TABS.find((tab) => tab.key === stored)?.key ?? 'send';
}

/** Fulmo SMS: single and bulk sends, credits, history, bulk sends, dashboard and sender IDs. */
export function SMSModule() {
  return (
    <ModuleFrame moduleName="Fulmo SMS">
      {(context) => <SmsScreen key={context.org.id} context={context} />}
    </ModuleFrame>
  );
}

function SmsScreen({ context }: { context: ModuleContext }) {
  const { org } = context;
  const [tab, setTab] = useState<SmsTab>(storedTab);
  const loaded = useStoreValue(smsStore, (state) => state.orgId === org.id && state.loaded);

  useEffect(() => {
    void loadSms(org.id);
    // One more try when the balance did not come the first time.
    const timer = window.setTimeout(() => {
      const state = smsStore.getState();
      if (state.orgId === org.id && state.balance === null && !state.loading) {
        void loadSms(org.id, undefined, true);
      }
    }, RETRY_AFTER_MS);
    return () => {
      window.clearTimeout(timer);
    };
  }, [org.id]);

  const select = (next: SmsTab) => {
    sessionStorage.setItem(SMS_TAB_KEY, next);
    setTab(next);
  };

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 p-4">
      <header>
        <h1 className="text-xl font-semibold">Fulmo SMS</h1>
        <p className="text-sm text-muted-foreground">{org.name}</p>
      </header>
      {loaded ? (
        <>
          <TabBar tabs={TABS} active={tab} onSelect={select} label="Fulmo SMS" />
          <div className="flex min-h-0 flex-1 flex-col overflow-auto">
            {tab === 'send' && (
              <SendTab
                orgId={org.id}
                onOpenSettings={() => {
                  select('settings');
                }}
              />
            )}
            {tab === 'messages' && <MessagesTab orgId={org.id} />}
            {tab === 'batches' && <BatchesTab orgId={org.id} />}
            {tab === 'dashboard' && <SmsDashboard />}
            {tab === 'settings' && <SettingsTab orgId={org.id} />}
          </div>
        </>
      ) : (
        <p role="status" className="p-10 text-center text-sm text-muted-foreground">
          Loading SMS account...
        </p>
      )}
    </div>
  );
}

export default SMSModule;
