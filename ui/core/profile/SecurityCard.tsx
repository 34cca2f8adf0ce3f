import { Fingerprint, Lock, ShieldCheck } from 'lucide-react';
import { BiometricCard } from '../auth/BiometricCard';
import { InfoTiles } from './InfoTiles';

// What this app really does with a session: see auth/tokenRenewal.ts and auth/session.ts.
const SESSION_TILES = [
  ['Connection', 'TLS (HTTPS and WSS)'],
  ['Sign-in', 'Token issued by the service'],
  ['Renewal', 'Every 20 minutes while active'],
  ['Kept', 'Per window, until you sign out'],
] as const;

/** "Security & Privacy": how data travels, fingerprint sign-in and how the session is kept. */
export function SecurityCard() {
  return (
    <section className="flex flex-col gap-4 rounded-lg border p-4">
      <h3 className="flex items-center gap-2 font-medium">
        <ShieldCheck aria-hidden="true" className="h-5 w-5 text-primary" />
        Security &amp; Privacy
      </h3>
      <div className="flex gap-3 rounded-md bg-primary/10 p-3">
        <Lock aria-hidden="true" className="mt-0.5 h-4 w-4 shrink-0 text-primary" />
        <div>
          <p className="text-sm font-medium">Encrypted Connection</p>
          <p className="text-xs text-muted-foreground">
            Messages and files travel to the Velmora service over an encrypted connection (TLS), and
            calls are encrypted between the devices in the call. The service keeps your messages for
            your organization: they are not end-to-end encrypted.
          </p>
        </div>
      </div>
      <div className="flex flex-col gap-2">
        <h4 className="flex items-center gap-2 text-sm font-medium">
          <Fingerprint aria-hidden="true" className="h-4 w-4" />
          Biometric Authentication
        </h4>
        <BiometricCard />
      </div>
      <div className="flex flex-col gap-2">
        <h4 className="text-sm font-medium">Session Security</h4>
        <InfoTiles tiles={SESSION_TILES} />
      </div>
    </section>
  );
}
