import { MonitorUp } from 'lucide-react';
import { useEffect, useState } from 'react';
import { FormError } from '../auth/formParts';
import { invoke } from '../bridge/invoke';
import { Switch } from '../components/Switch';

type Setting = { state: 'unknown' } | { state: 'known'; on: boolean };

function reason(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/**
 * "Start at login": the desktop starts the client when the user logs in. Shown only where a
 * desktop host answers for the setting.
 */
export function LaunchAtLoginCard() {
  const [setting, setSetting] = useState<Setting>({ state: 'unknown' });
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    invoke('get_launch_at_login').then(
      (on) => {
        if (live) setSetting({ state: 'known', on });
      },
      () => {
        // No desktop host here (or one without the setting): nothing to offer.
      },
    );
    return () => {
      live = false;
    };
  }, []);

  if (setting.state === 'unknown') return null;

  const change = async (enabled: boolean) => {
    setBusy(true);
    setError(null);
    try {
      setSetting({ state: 'known', on: await invoke('set_launch_at_login', { enabled }) });
    } catch (failure) {
      setError(reason(failure));
    } finally {
      setBusy(false);
    }
  };

  return (
    <section className="flex flex-col gap-3 rounded-lg border p-4">
      <div className="flex items-start gap-3">
        <MonitorUp aria-hidden="true" className="mt-0.5 h-5 w-5 shrink-0 text-primary" />
        <div className="flex-1">
          <label htmlFor="launch-at-login" className="text-sm font-medium">
            Start at login
          </label>
          <p className="text-xs text-muted-foreground">
            Open Velmora when you log in to this computer, so calls and messages reach you at once.
          </p>
        </div>
        <Switch
          id="launch-at-login"
          checked={setting.on}
          disabled={busy}
          onChange={(enabled) => void change(enabled)}
        />
      </div>
      <FormError>{error}</FormError>
    </section>
  );
}
