import { createStore } from '../store/createStore';

export const newWindowDialogStore = createStore<{ open: boolean }>(() => ({ open: false }));

export function openNewWindowDialog(): void {
  newWindowDialogStore.setState({ open: true });
}
