import { Fragment, Suspense, useEffect } from 'react';
import { realtime } from '../realtime/channel';
import { realtimeDispatcher } from '../realtime/dispatcher';
import { listenForNavigation } from './navigation';
import { NewWindowDialog } from './NewWindowDialog';
import { Sidebar } from './Sidebar';
import { OVERLAY_SLOTS, overlays, renderSlot, useSlots } from './slots';
import { runWorkspaceStartHooks } from './startHooks';
import { TabArea } from './TabArea';
import { initialTab, tabStore } from './tabs';

/** The signed-in frame: sidebar, the active tab, and the overlays that are always mounted. */
export function Workspace() {
  useSlots(overlays);
  useEffect(() => {
    tabStore.setState({ activeTab: initialTab() });
    const stopNavigation = listenForNavigation();
    const stopDispatcher = realtime.onMessage(realtimeDispatcher.dispatch);
    const stopAreas = runWorkspaceStartHooks();
    return () => {
      stopAreas();
      stopNavigation();
      stopDispatcher();
    };
  }, []);

  return (
    <div className="flex h-full w-full overflow-hidden bg-background text-foreground">
      <Sidebar />
      <main className="flex h-full min-w-0 flex-1">
        <TabArea />
      </main>
      {OVERLAY_SLOTS.map((name) => (
        <Fragment key={name}>
          <Suspense fallback={null}>{renderSlot(overlays, name)}</Suspense>
        </Fragment>
      ))}
      <NewWindowDialog />
    </div>
  );
}
