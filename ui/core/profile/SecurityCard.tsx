import { Fingerprint, Lock, ShieldCheck } from 'lucide-react';
import { BiometricCard } from '../auth/BiometricCard';
import { InfoTiles } from './InfoTiles';

const SESSION_TILES = [
  ['Token Type', 'JWT / HMAC-SHA256'],
  ['Encryption', 'AES-256-GCM'],
  ['Key Exchange', 'X3DH + X25519'],
  ['Message Protocol', 'Double Ratchet'],
] as const;

/** "Security & Privacy": the encryption notice, fingerprint sign-in and the session's make-up. */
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
          <p className="text-sm font-medium">End-to-End Encryption</p>
          <p className="text-xs text-muted-foreground">
            All messages are encrypted using the Signal Protocol (Double Ratchet + X3DH)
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
