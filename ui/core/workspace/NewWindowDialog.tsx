import { AppWindow, UserPlus, X } from 'lucide-react';
import { useEffect, useState } from 'react';
import { authStore } from '../auth/authStore';
import { openNewWindow } from '../host/windowCommands';
import { useStoreValue } from '../store/createStore';
import { newWindowDialogStore } from './newWindowDialog';

/** "Open New Window": a fresh sign-in, or another window carrying this window's session. */
export function NewWindowDialog() {
  const open = useStoreValue(newWindowDialogStore, (state) => state.open);
  const username = useStoreValue(authStore, (state) => state.username);
  const [busy, setBusy] = useState(false);

  const close = () => {
    newWindowDialogStore.setState({ open: false });
  };

  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') newWindowDialogStore.setState({ open: false });
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
    };
  }, [open]);

  if (!open) return null;

  const openWindow = async (mode: 'fresh' | 'clone') => {
    setBusy(true);
    try {
      await openNewWindow(mode, mode === 'clone' ? authStore.getState().getSessionJson() : null);
    } catch (error) {
      console.error('[Window] could not open a new window:', error);
    } finally {
      setBusy(false);
      close();
    }
  };

  const choice =
    'flex w-full items-center gap-3 rounded-lg border p-4 text-left transition-colors ' +
    'hover:bg-accent disabled:cursor-not-allowed disabled:opacity-50';

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="new-window-title"
        className="w-full max-w-md rounded-lg border bg-card p-6 text-card-foreground shadow-lg"
      >
        <div className="mb-2 flex items-center justify-between">
          <h2 id="new-window-title" className="text-lg font-semibold">
            Open New Window
          </h2>
          <button
            type="button"
            title="Close"
            onClick={close}
            className="rounded-md p-1 text-muted-foreground hover:text-foreground"
          >
            <X aria-hidden="true" className="h-4 w-4" />
          </button>
        </div>
        <p className="mb-4 text-sm text-muted-foreground">Choose how to open the new window:</p>
        <div className="flex flex-col gap-3">
          <button
            type="button"
            disabled={busy}
            className={choice}
            onClick={() => void openWindow('fresh')}
          >
            <UserPlus aria-hidden="true" className="h-5 w-5 text-primary" />
            <span>
              <span className="block font-medium">New Login</span>
              <span className="block text-sm text-muted-foreground">
                Sign in with a different account
              </span>
            </span>
          </button>
          <button
            type="button"
            disabled={busy}
            className={choice}
            onClick={() => void openWindow('clone')}
          >
            <AppWindow aria-hidden="true" className="h-5 w-5 text-primary" />
            <span>
              <span className="block font-medium">Continue as {username ?? ''}</span>
              <span className="block text-sm text-muted-foreground">
                Open another window with your current session
              </span>
            </span>
          </button>
        </div>
      </div>
    </div>
  );
}
