import { createStore } from '../../core/store/createStore';
import type { VfdView } from './types';

interface ViewState {
  view: VfdView;
  /** The organisation the view belongs to; another organisation starts on the dashboard. */
  orgId: string | null;
}

/** The module's current screen; it outlives the screen, so reopening the tab returns to it. */
export const vfdViewStore = createStore<ViewState>(() => ({
  view: { name: 'dashboard' },
  orgId: null,
}));

export function showView(view: VfdView): void {
  vfdViewStore.setState({ view });
}
