import '@fontsource/dancing-script/400.css';
import { useState } from 'react';
import { TabBar } from '../../core/components/TabBar';
import { ModuleFrame } from '../shared/ModuleFrame';
import { useNavParams, type ModuleContext } from '../shared/moduleContext';
import { NoAccess } from '../shared/NoAccess';
import {
  CONTRACTS_TAB_KEY,
  chosenTab,
  permittedTabs,
  useContractsAccess,
  type ContractsTab,
} from './access';
import { CalendarTab } from './calendar/CalendarTab';
import { Dashboard } from './dashboard/Dashboard';
import { ContractList } from './list/ContractList';
import { NewContract } from './form/NewContract';
import { ContractPage } from './page/ContractPage';
import { SettingsTab } from './settings/SettingsTab';

/** Contracts: the organisation's contracts, their approvals, signatures, reminders and settings. */
export function ContractsModule() {
  return (
    <ModuleFrame moduleName="Contracts">
      {(context) => <ContractsScreen key={context.org.id} context={context} />}
    </ModuleFrame>
  );
}

function ContractsScreen({ context }: { context: ModuleContext }) {
  const { org, userId, isAdmin } = context;
  const access = useContractsAccess(org.id, userId, isAdmin);
  const [chosen, setChosen] = useState<ContractsTab | null>(null);
  const [openId, setOpenId] = useState<string | null>(null);
  useNavParams((params) => {
    if (typeof params.contractId === 'string' && params.contractId !== '') {
      setChosen('list');
      setOpenId(params.contractId);
    }
  });

  const tabs = permittedTabs(access.can);
  const tab = chosenTab(chosen ?? sessionStorage.getItem(CONTRACTS_TAB_KEY), tabs);
  const select = (next: ContractsTab) => {
    sessionStorage.setItem(CONTRACTS_TAB_KEY, next);
    setChosen(next);
    setOpenId(null);
  };
  const props = { orgId: org.id, userId, can: access.can };

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 p-4">
      <header>
        <h1 className="text-xl font-semibold">Contracts</h1>
        <p className="text-sm text-muted-foreground">{org.name}</p>
      </header>
      {access.loading ? (
        <p role="status" className="p-10 text-center text-sm text-muted-foreground">
          Loading Contracts...
        </p>
      ) : tab === null ? (
        <NoAccess text="You don't have permission to access Contracts. Contact your organization admin to request access." />
      ) : (
        <>
          <TabBar tabs={tabs} active={tab} onSelect={select} label="Contracts" />
          <div className="flex min-h-0 flex-1 flex-col overflow-auto">
            {tab === 'list' &&
              (openId === null ? (
                <ContractList {...props} onOpen={setOpenId} />
              ) : (
                <ContractPage
                  {...props}
                  members={context.members}
                  contractId={openId}
                  onBack={() => {
                    setOpenId(null);
                  }}
                />
              ))}
            {tab === 'dashboard' && <Dashboard orgId={org.id} />}
            {tab === 'new' && (
              <NewContract
                orgId={org.id}
                onOpen={(id) => {
                  sessionStorage.setItem(CONTRACTS_TAB_KEY, 'list');
                  setChosen('list');
                  setOpenId(id);
                }}
              />
            )}
            {tab === 'calendar' && <CalendarTab orgId={org.id} />}
            {tab === 'settings' && <SettingsTab orgId={org.id} />}
          </div>
        </>
      )}
    </div>
  );
}

export default ContractsModule;
