import { createStore } from '../../core/store/createStore';

/** Whether the "New Group" dialog shows; the sidebar and the conversation list open it. */
export const newGroupDialogStore = createStore<{ open: boolean }>(() => ({ open: false }));

export function openNewGroupDialog(): void {
  newGroupDialogStore.setState({ open: true });
}

export function closeNewGroupDialog(): void {
  newGroupDialogStore.setState({ open: false });
}
