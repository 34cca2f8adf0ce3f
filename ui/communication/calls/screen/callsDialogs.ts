import { createStore } from '../../../core/store/createStore';

export type CallsDialog = 'start' | 'schedule';

/** Which dialog of the Calls screen is open; both panes of the screen may open one. */
export const callsDialogStore = createStore<{ open: CallsDialog | null }>(() => ({ open: null }));

export const openCallsDialog = (dialog: CallsDialog): void => {
  callsDialogStore.setState({ open: dialog });
};

export const closeCallsDialog = (): void => {
  callsDialogStore.setState({ open: null });
};
