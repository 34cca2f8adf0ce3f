import { Check, Fingerprint, LoaderCircle } from 'lucide-react';
import { useCallback, useEffect, useRef, useState, type SyntheticEvent } from 'react';
import { api } from '../api/client';
import { ApiError } from '../api/restClient';
import { invoke } from '../bridge/invoke';
import { useStoreValue } from '../store/createStore';
import { authStore } from './authStore';
import { Field, FormError, FormNotice, primaryButtonClass } from './formParts';
import { messageOf } from './messageOf';

/** The device id the service sees for the credential kept by the host. */
export const BIOMETRIC_DEVICE_ID = 'biometric-setup';
const MESSAGE_LIFETIME_MS = 5_000;
const STEPS = ['Verify Identity', 'Register Fingerprint', 'Complete'] as const;

type Hardware = 'checking' | 'unavailable' | 'available';
type Enrolment = null | 'verify' | 'register' | 'complete';

function hostText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function StepIndicator({ current }: { current: number }) {
  return (
    <ol className="mb-4 flex items-center gap-2 text-xs">
      {STEPS.map((step, index) => (
        <li key={step} className="flex items-center gap-1.5">
          <span
            className={
              'flex h-5 w-5 items-center justify-center rounded-full border ' +
              (index < current
                ? 'border-primary bg-primary text-primary-foreground'
                : index === current
                  ? 'border-primary text-primary'
                  : 'text-muted-foreground')
            }
          >
            {index < current ? <Check aria-label="done" className="h-3 w-3" /> : index + 1}
          </span>
          <span className={index === current ? 'font-medium' : 'text-muted-foreground'}>
            {step}
          </span>
        </li>
      ))}
    </ol>
  );
}

/** Fingerprint sign-in settings: enrol with the password, test, or switch it off. */
export function BiometricCard() {
  const username = useStoreValue(authStore, (state) => state.username);
  const [hardware, setHardware] = useState<Hardware>('checking');
  const [enabled, setEnabled] = useState(false);
  const [enrolment, setEnrolment] = useState<Enrolment>(null);
  const [password, setPassword] = useState('');
  const [stepError, setStepError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<{ text: string; failed: boolean } | null>(null);
  const clearTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const showMessage = useCallback((text: string, failed: boolean, fades: boolean) => {
    if (clearTimer.current !== null) clearTimeout(clearTimer.current);
    setMessage({ text, failed });
    clearTimer.current = fades
      ? setTimeout(() => {
          setMessage(null);
        }, MESSAGE_LIFETIME_MS)
      : null;
  }, []);

  useEffect(() => {
    const mounted = { live: true };
    void (async () => {
      try {
        const available = await invoke('is_biometric_available');
        const stored = available ? await invoke('is_biometric_enabled') : false;
        if (!mounted.live) return;
        setEnabled(stored);
        setHardware(available ? 'available' : 'unavailable');
      } catch {
        if (mounted.live) setHardware('unavailable');
      }
    })();
    return () => {
      mounted.live = false;
      if (clearTimer.current !== null) clearTimeout(clearTimer.current);
    };
  }, []);

  const verifyAndRegister = async (event: SyntheticEvent) => {
    event.preventDefault();
    if (password === '' || username === null) return;
    setBusy(true);
    setStepError(null);
    let answer;
    try {
      // A refused password must not end the session this window is in.
      answer = await api.login(
        { identifier: username, password, device_id: BIOMETRIC_DEVICE_ID },
        { keepSessionOn401: true },
      );
    } catch (error) {
      setBusy(false);
      setStepError(
        error instanceof ApiError && error.status === 401
          ? 'Invalid password. Please try again.'
          : messageOf(error, 'Invalid password. Please try again.'),
      );
      return;
    }
    setEnrolment('register');
    try {
      await invoke('enable_biometric', {
        token: answer.token,
        userId: answer.user_id,
        username: answer.username,
      });
      setEnabled(true);
      setPassword('');
      setEnrolment('complete');
    } catch (error) {
      setEnrolment('verify');
      setStepError(`Failed to store credentials: ${hostText(error)}`);
    } finally {
      setBusy(false);
    }
  };

  const testAfterEnrolment = async () => {
    setBusy(true);
    try {
      if (!(await invoke('is_biometric_enabled'))) {
        showMessage('Credentials not found in keychain. Please try the setup again.', true, false);
        return;
      }
      const credential = await invoke('authenticate_biometric');
      setEnrolment(null);
      showMessage(
        `Biometric configured successfully! You can now sign in as @${credential.username} using your fingerprint.`,
        false,
        false,
      );
    } catch (error) {
      showMessage(hostText(error), true, false);
    } finally {
      setBusy(false);
    }
  };

  const switchOff = async () => {
    setBusy(true);
    try {
      await invoke('disable_biometric');
      setEnabled(false);
      showMessage('Biometric login disabled', false, true);
    } catch (error) {
      showMessage(hostText(error), true, true);
    } finally {
      setBusy(false);
    }
  };

  const testEnabled = async () => {
    try {
      const credential = await invoke('authenticate_biometric');
      showMessage(`Biometric verified! Authenticated as @${credential.username}`, false, true);
    } catch (error) {
      showMessage(hostText(error), true, true);
    }
  };

  if (hardware === 'checking') {
    return (
      <section className="rounded-lg border bg-card p-4 text-sm text-muted-foreground">
        Checking biometric hardware...
      </section>
    );
  }
  if (hardware === 'unavailable') {
    return (
      <section className="rounded-lg border bg-card p-4 text-sm text-muted-foreground">
        Biometric authentication is not available on this device. Make sure TouchID / fingerprint
        sensor is configured in your system settings.
      </section>
    );
  }

  const switchedOn = enabled || enrolment !== null;
  return (
    <section className="flex flex-col gap-4 rounded-lg border bg-card p-4 text-card-foreground">
      <div className="flex items-center gap-3">
        <Fingerprint aria-hidden="true" className="h-6 w-6 text-primary" />
        <div className="flex-1">
          <p className="text-sm font-medium">Sign in with Fingerprint</p>
          <p className="text-xs text-muted-foreground">
            {enabled
              ? 'Enabled — use your fingerprint to sign in quickly'
              : 'Use TouchID / fingerprint to sign in without a password'}
          </p>
        </div>
        <button
          type="button"
          role="switch"
          aria-checked={switchedOn}
          aria-label="Sign in with Fingerprint"
          disabled={busy}
          onClick={() => {
            if (enabled) void switchOff();
            else if (enrolment === null) {
              setStepError(null);
              setEnrolment('verify');
            }
          }}
          className={
            'relative inline-flex h-6 w-11 items-center rounded-full transition-colors disabled:opacity-60 ' +
            (switchedOn ? 'bg-primary' : 'bg-muted')
          }
        >
          {busy && enrolment === null ? (
            <LoaderCircle aria-hidden="true" className="mx-auto h-4 w-4 animate-spin" />
          ) : (
            <span
              className={
                'inline-block h-5 w-5 rounded-full bg-background shadow transition-transform ' +
                (switchedOn ? 'translate-x-5' : 'translate-x-0.5')
              }
            />
          )}
        </button>
      </div>

      {enrolment !== null && (
        <div className="rounded-md border p-4">
          <StepIndicator current={enrolment === 'verify' ? 0 : enrolment === 'register' ? 1 : 3} />
          {enrolment === 'verify' && (
            <form
              className="flex flex-col gap-3"
              onSubmit={(event) => void verifyAndRegister(event)}
            >
              <h3 className="text-sm font-semibold">Verify Your Identity</h3>
              <p className="text-xs text-muted-foreground">
                Enter your password to confirm it&apos;s you before enabling biometric login
              </p>
              <Field
                label="Password"
                revealable
                autoComplete="current-password"
                placeholder="Enter your current password"
                value={password}
                onChange={(event) => {
                  setPassword(event.target.value);
                }}
              />
              <FormError>{stepError}</FormError>
              <div className="flex gap-2">
                <button
                  type="submit"
                  className={primaryButtonClass}
                  disabled={busy || password.trim() === ''}
                >
                  Verify &amp; Continue
                </button>
                <button
                  type="button"
                  className="rounded-md border px-4 text-sm hover:bg-accent"
                  onClick={() => {
                    setEnrolment(null);
                    setPassword('');
                    setStepError(null);
                  }}
                >
                  Cancel
                </button>
              </div>
            </form>
          )}
          {enrolment === 'register' && (
            <div role="status" className="flex items-center gap-2 text-sm">
              <LoaderCircle aria-hidden="true" className="h-4 w-4 animate-spin" />
              <span>
                <span className="block font-semibold">Register Fingerprint</span>
                Registering fingerprint...
              </span>
            </div>
          )}
          {enrolment === 'complete' && (
            <div className="flex flex-col gap-3">
              <h3 className="text-sm font-semibold">Biometric Enrolled Successfully!</h3>
              <p className="text-xs text-muted-foreground">
                Your fingerprint is now linked to your account. Test it below.
              </p>
              <div className="flex gap-2">
                <button
                  type="button"
                  className={primaryButtonClass}
                  disabled={busy}
                  onClick={() => void testAfterEnrolment()}
                >
                  Test Fingerprint Now
                </button>
                <button
                  type="button"
                  className="w-full rounded-md border px-4 text-sm hover:bg-accent"
                  onClick={() => {
                    setEnrolment(null);
                    showMessage(
                      'Biometric login is ready! Use your fingerprint on the login screen.',
                      false,
                      true,
                    );
                  }}
                >
                  Skip Test &amp; Finish
                </button>
              </div>
            </div>
          )}
        </div>
      )}

      {enabled && enrolment === null && (
        <button
          type="button"
          className="self-start rounded-md border px-3 py-1.5 text-sm hover:bg-accent"
          onClick={() => void testEnabled()}
        >
          Test Biometric Authentication
        </button>
      )}

      {message !== null &&
        (message.failed ? (
          <FormError>{message.text}</FormError>
        ) : (
          <FormNotice>{message.text}</FormNotice>
        ))}
    </section>
  );
}
