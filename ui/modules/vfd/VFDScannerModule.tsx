import { useEffect } from 'react';
import { useStoreValue } from '../../core/store/createStore';
import { useModuleContext } from '../shared/moduleContext';
import { ReceiptDetail } from './ReceiptDetail';
import { ReceiptsList } from './ReceiptsList';
import { ReturnsList } from './ReturnsList';
import type { VatReturn } from './types';
import { VfdDashboard } from './VfdDashboard';
import { showView, vfdViewStore } from './viewStore';

/** The VFD receipt scanner: VAT returns and the fiscal receipts collected into them. */
export function VFDScannerModule() {
  const { org } = useModuleContext();
  if (org === null) {
    return (
      <div className="flex h-full items-center justify-center p-10 text-sm text-muted-foreground">
        Select an organization
      </div>
    );
  }
  return <VfdScreen orgId={org.id} />;
}

function VfdScreen({ orgId }: { orgId: string }) {
  const state = useStoreValue(vfdViewStore, (value) => value);
  // The last view belongs to the organisation it was opened in; another one starts afresh.
  useEffect(() => {
    if (state.orgId !== orgId) vfdViewStore.setState({ orgId, view: { name: 'dashboard' } });
  }, [orgId, state.orgId]);
  if (state.orgId !== orgId) return null;

  const view = state.view;
  const openReturn = (entry: VatReturn) => {
    showView({ name: 'receipts', sessionId: entry.id, sessionName: entry.name });
  };
  switch (view.name) {
    case 'dashboard':
      return (
        <VfdDashboard
          orgId={orgId}
          onReturns={() => {
            showView({ name: 'sessions' });
          }}
          onOpenReturn={openReturn}
        />
      );
    case 'sessions':
      return (
        <ReturnsList
          orgId={orgId}
          onDashboard={() => {
            showView({ name: 'dashboard' });
          }}
          onOpen={openReturn}
        />
      );
    case 'receipts':
      return (
        <ReceiptsList
          key={view.sessionId}
          orgId={orgId}
          sessionId={view.sessionId}
          sessionName={view.sessionName}
          onBack={() => {
            showView({ name: 'sessions' });
          }}
          onOpen={(receipt) => {
            if (receipt.id === undefined) return;
            showView({
              name: 'receipt-detail',
              receiptId: receipt.id,
              sessionId: view.sessionId,
              sessionName: view.sessionName,
            });
          }}
        />
      );
    case 'receipt-detail':
      return (
        <ReceiptDetail
          key={view.receiptId}
          orgId={orgId}
          receiptId={view.receiptId}
          onBack={() => {
            showView({
              name: 'receipts',
              sessionId: view.sessionId,
              sessionName: view.sessionName,
            });
          }}
        />
      );
  }
}

export default VFDScannerModule;
