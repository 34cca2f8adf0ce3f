import '../styles.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import { installCommunicationAreas } from '../communication/areas';
import { installCoreAreas } from './areas';
import { ErrorBoundary } from './ErrorBoundary';
import { getThemeController } from './theme/theme';

async function installStandInBridgeIfAsked(): Promise<void> {
  // Only local builds carry the stand-in bridge; production builds drop this branch entirely.
  if (!__VELMORA_TEST_BRIDGE__) return;
  if (!new URLSearchParams(window.location.search).has('testBridge')) return;
  const { installTestBridgeFromQuery } = await import('./bridge/testBridge');
  installTestBridgeFromQuery(window.location.search);
  const { installPaymentHarness } = await import('./testing/paymentHarness');
  installPaymentHarness();
}

async function boot(): Promise<void> {
  await installStandInBridgeIfAsked();
  getThemeController();
  installCoreAreas();
  installCommunicationAreas();
  const container = document.getElementById('root');
  if (container === null) throw new Error('the mount element "root" is missing');
  createRoot(container).render(
    <StrictMode>
      <ErrorBoundary>
        <App />
      </ErrorBoundary>
    </StrictMode>,
  );
}

boot().catch((error: unknown) => {
  console.error('[Boot] the interface failed to start:', error);
});
