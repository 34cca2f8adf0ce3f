import { CircleCheck, MailCheck } from 'lucide-react';
import { useEffect, useState, type SyntheticEvent } from 'react';
import { api } from '../api/client';
import { authStore } from './authStore';
import { CodeEntry } from './CodeEntry';
import { ViewHeading, linkButtonClass, primaryButtonClass } from './formParts';
import { messageOf } from './messageOf';
import { INCOMPLETE_CODE, emptyCode, isCompleteCode } from './otpCode';
import { useCooldown } from './useCooldown';

/** Activates an account registered in this window with the code e-mailed to it. */
export function VerificationView({ email, onDone }: { email: string; onDone: () => void }) {
  const [code, setCode] = useState(emptyCode);
  const [focusKey, setFocusKey] = useState(0);
  const [error, setError] = useState<string | null>(null);
  const [verifying, setVerifying] = useState(false);
  const [activated, setActivated] = useState(false);
  const cooldown = useCooldown();
  const { start } = cooldown;

  // The code was sent when the registration succeeded, just before this view appeared.
  useEffect(start, [start]);

  const leave = () => {
    authStore.getState().clearPendingVerification();
    onDone();
  };

  const submit = async (event: SyntheticEvent) => {
    event.preventDefault();
    if (!isCompleteCode(code)) {
      setError(INCOMPLETE_CODE);
      return;
    }
    setVerifying(true);
    setError(null);
    try {
      await api.verifyAccount(email, code.join(''));
      setActivated(true);
    } catch (failure) {
      setError(messageOf(failure, 'Verification failed'));
    } finally {
      setVerifying(false);
    }
  };

  const resend = async () => {
    setError(null);
    try {
      await api.resendOtp(email, 'account_verification');
      cooldown.start();
      setCode(emptyCode());
      setFocusKey((key) => key + 1);
    } catch (failure) {
      setError(messageOf(failure, 'Failed to resend code'));
    }
  };

  if (activated) {
    return (
      <div className="flex flex-col items-center gap-4 text-center">
        <CircleCheck aria-hidden="true" className="h-12 w-12 text-primary" />
        <ViewHeading
          title="Account activated!"
          text="Your account has been successfully verified. You can now sign in and start using Velmora."
        />
        <button type="button" className={primaryButtonClass} onClick={leave}>
          Sign in to your account
        </button>
      </div>
    );
  }

  return (
    <form className="flex flex-col gap-4" onSubmit={(event) => void submit(event)}>
      <MailCheck aria-hidden="true" className="h-10 w-10 text-primary" />
      <ViewHeading
        title="Verify your email"
        text={`We sent a 6-digit verification code to ${email}. Enter it below to activate your account.`}
      />
      <CodeEntry
        code={code}
        onCodeChange={setCode}
        focusKey={focusKey}
        error={error}
        busy={verifying}
        submitLabel="Verify & Activate"
        resendSeconds={cooldown.seconds}
        onResend={() => void resend()}
      />
      <button type="button" className={linkButtonClass} onClick={leave}>
        Back to sign in
      </button>
    </form>
  );
}
