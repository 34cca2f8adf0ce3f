import { AppWindow, UserPlus, type LucideIcon } from 'lucide-react';
import { useEffect, useState } from 'react';
import { authStore } from '../auth/authStore';
import { DialogFrame } from '../components/DialogFrame';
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

  return (
    <DialogFrame title="Open New Window" onClose={close}>
      <p className="text-sm text-muted-foreground">Choose how to open the new window:</p>
      <div className="flex flex-col gap-3">
        <WindowChoice
          icon={UserPlus}
          title="New Login"
          text="Sign in with a different account"
          disabled={busy}
          onChoose={() => void openWindow('fresh')}
        />
        <WindowChoice
          icon={AppWindow}
          title={`Continue as ${username ?? ''}`}
          text="Open another window with your current session"
          disabled={busy}
          onChoose={() => void openWindow('clone')}
        />
      </div>
    </DialogFrame>
  );
}

function WindowChoice(props: {
  icon: LucideIcon;
  title: string;
  text: string;
  disabled: boolean;
  onChoose: () => void;
}) {
  const Icon = props.icon;
  return (
    <button
      type="button"
      disabled={props.disabled}
      className={
        'flex w-full items-center gap-3 rounded-lg border p-4 text-left transition-colors ' +
        'hover:bg-accent disabled:cursor-not-allowed disabled:opacity-50'
      }
      onClick={props.onChoose}
    >
      <Icon aria-hidden="true" className="h-5 w-5 text-primary" />
      <span>
        <span className="block font-medium">{props.title}</span>
        <span className="block text-sm text-muted-foreground">{props.text}</span>
      </span>
    </button>
  );
}
