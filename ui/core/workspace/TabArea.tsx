import { Suspense, createElement, useSyncExternalStore } from 'react';
import { ErrorBoundary } from '../ErrorBoundary';
import { useStoreValue } from '../store/createStore';
import { moduleRegistry } from './moduleRegistry';
import { renderSlot, screens, useSlots, type ScreenSlot } from './slots';
import { CentredSpinner } from './Spinner';
import { tabStore } from './tabs';

const TWO_COLUMN_TABS = new Set(['chats', 'calls', 'contacts']);
const FULL_TABS = new Set<string>([
  'mail',
  'search',
  'marketplace',
  'analytics',
  'org-settings',
  'profile',
]);

function Welcome() {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-2 text-center">
      <h2 className="text-2xl font-semibold">Welcome to Velmora</h2>
      <p className="text-sm text-muted-foreground">Select a conversation or start a new one</p>
    </div>
  );
}

function TwoColumns({ tab }: { tab: string }) {
  useSlots(screens);
  return (
    <div className="flex h-full min-w-0 flex-1">
      <div className="flex h-full w-80 shrink-0 flex-col border-r">
        <Suspense fallback={<CentredSpinner />}>
          {renderSlot(screens, `${tab}.list` as ScreenSlot)}
        </Suspense>
      </div>
      <div className="flex h-full min-w-0 flex-1 flex-col">
        <Suspense fallback={<CentredSpinner />}>
          {renderSlot(screens, `${tab}.main` as ScreenSlot, tab === 'chats' ? <Welcome /> : null)}
        </Suspense>
      </div>
    </div>
  );
}

function FullScreen({ tab }: { tab: ScreenSlot }) {
  useSlots(screens);
  return (
    <div className="flex h-full min-w-0 flex-1 flex-col">
      <Suspense fallback={<CentredSpinner />}>{renderSlot(screens, tab)}</Suspense>
    </div>
  );
}

function ModuleTab({ tab }: { tab: string }) {
  useSyncExternalStore(moduleRegistry.subscribe, moduleRegistry.list);
  const module = moduleRegistry.byTab(tab);
  // An unknown key (a plugin not registered yet) leaves the area empty.
  if (module === undefined) return <div className="flex-1" />;
  return (
    <div className="flex h-full min-w-0 flex-1 flex-col">
      <Suspense fallback={<CentredSpinner />}>{createElement(module.component)}</Suspense>
    </div>
  );
}

function TabContent({ tab }: { tab: string }) {
  if (TWO_COLUMN_TABS.has(tab)) return <TwoColumns tab={tab} />;
  if (FULL_TABS.has(tab)) return <FullScreen tab={tab as ScreenSlot} />;
  return <ModuleTab tab={tab} />;
}

/**
 * Shows the active tab. A screen that fails while rendering (an answer it cannot read, say) shows
 * the error in its own place; the sidebar and the other tabs go on working.
 */
export function TabArea() {
  const tab = useStoreValue(tabStore, (state) => state.activeTab);
  return (
    <ErrorBoundary key={tab}>
      <TabContent tab={tab} />
    </ErrorBoundary>
  );
}
