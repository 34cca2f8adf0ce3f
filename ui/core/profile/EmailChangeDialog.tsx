import { CircleCheck } from 'lucide-react';
import { useState, type SyntheticEvent } from 'react';
import type { RestClient } from '../api/restClient';
import type { UserRecord } from '../api/types';
import { Field, FormError, primaryButtonClass } from '../auth/formParts';
import { messageOf } from '../auth/messageOf';
import { CodeEntry } from '../auth/CodeEntry';
import { INCOMPLETE_CODE, emptyCode, isCompleteCode } from '../auth/otpCode';
import { useCooldown } from '../auth/useCooldown';
import { DialogFrame } from '../components/DialogFrame';

type Step = 'input' | 'otp' | 'success';

const TITLES: Record<Step, string> = {
  input: 'Change Email Address',
  otp: 'Verify New Email',
  success: 'Email Updated',
};

interface Props {
  api: RestClient;
  currentEmail: string;
  /** The user record the service answers once the new address is confirmed. */
  onConfirmed: (record: UserRecord) => void;
  onClose: () => void;
}

/** Moves the account to a new e-mail address, proven by a code sent there. */
export function EmailChangeDialog({ api, currentEmail, onConfirmed, onClose }: Props) {
  const [step, setStep] = useState<Step>('input');
  const [newEmail, setNewEmail] = useState('');
  const [code, setCode] = useState(emptyCode);
  const [focusKey, setFocusKey] = useState(0);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const cooldown = useCooldown();
  const address = newEmail.trim();

  const sendCode = async (event: SyntheticEvent) => {
    event.preventDefault();
    if (address === '') return;
    setBusy(true);
    setError(null);
    try {
      await api.changeEmail(address);
      setStep('otp');
      cooldown.start();
    } catch (failure) {
      setError(messageOf(failure, 'Failed to send verification code'));
    } finally {
      setBusy(false);
    }
  };

  const confirm = async (event: SyntheticEvent) => {
    event.preventDefault();
    if (!isCompleteCode(code)) {
      setError(INCOMPLETE_CODE);
      return;
    }
    setBusy(true);
    setError(null);
    try {
      onConfirmed(await api.confirmEmail(code.join('')));
      setStep('success');
    } catch (failure) {
      setError(messageOf(failure, 'Verification failed'));
    } finally {
      setBusy(false);
    }
  };

  const resend = async () => {
    setError(null);
    try {
      await api.changeEmail(address);
      cooldown.start();
      setCode(emptyCode());
      setFocusKey((key) => key + 1);
    } catch (failure) {
      setError(messageOf(failure, 'Failed to resend code'));
    }
  };

  return (
    <DialogFrame title={TITLES[step]} onClose={onClose}>
      {step === 'input' && (
        <form className="flex flex-col gap-4" onSubmit={(event) => void sendCode(event)}>
          <p className="text-sm text-muted-foreground">
            Enter your new email address. We&apos;ll send a verification code to confirm you own it.
          </p>
          <div className="text-sm">
            <span className="text-muted-foreground">Current email</span>
            <p className="font-medium">{currentEmail === '' ? 'Not set' : currentEmail}</p>
          </div>
          <Field
            label="New email address"
            type="email"
            required
            autoFocus
            placeholder="name@company.com"
            value={newEmail}
            onChange={(event) => {
              setNewEmail(event.target.value);
            }}
          />
          <FormError>{error}</FormError>
          <div className="flex gap-2">
            <button
              type="button"
              className="w-full rounded-md border px-4 text-sm hover:bg-accent"
              onClick={onClose}
            >
              Cancel
            </button>
            <button type="submit" className={primaryButtonClass} disabled={busy || address === ''}>
              {busy ? 'Sending...' : 'Send Verification Code'}
            </button>
          </div>
        </form>
      )}

      {step === 'otp' && (
        <form className="flex flex-col gap-4" onSubmit={(event) => void confirm(event)}>
          <p className="text-sm text-muted-foreground">We sent a 6-digit code to {address}</p>
          <CodeEntry
            code={code}
            onCodeChange={setCode}
            focusKey={focusKey}
            error={error}
            busy={busy}
            submitLabel="Confirm Email Change"
            resendSeconds={cooldown.seconds}
            onResend={() => void resend()}
          />
        </form>
      )}

      {step === 'success' && (
        <div className="flex flex-col items-center gap-3 text-center">
          <CircleCheck aria-hidden="true" className="h-12 w-12 text-primary" />
          <p className="text-sm text-muted-foreground">Your email has been updated to</p>
          <p className="font-medium">{address}</p>
          <button type="button" className={primaryButtonClass} onClick={onClose}>
            Done
          </button>
        </div>
      )}
    </DialogFrame>
  );
}
