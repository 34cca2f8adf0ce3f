import { CircleCheck, KeyRound } from 'lucide-react';
import { useState, type SyntheticEvent } from 'react';
import { api } from '../api/client';
import { CodeEntry } from './CodeEntry';
import { Field, FormError, ViewHeading, linkButtonClass, primaryButtonClass } from './formParts';
import { messageOf } from './messageOf';
import { INCOMPLETE_CODE, emptyCode, isCompleteCode } from './otpCode';
import { newPasswordProblem } from './passwordRules';
import { useCooldown } from './useCooldown';

type Step = 'email' | 'otp' | 'new-password' | 'success';

/** Password recovery in four steps: e-mail, code, new password, done. */
export function RecoveryView({ onBack }: { onBack: () => void }) {
  const [step, setStep] = useState<Step>('email');
  const [email, setEmail] = useState('');
  const [code, setCode] = useState(emptyCode);
  const [focusKey, setFocusKey] = useState(0);
  const [password, setPassword] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const cooldown = useCooldown();

  const run = async (action: () => Promise<void>, fallback: string) => {
    setBusy(true);
    setError(null);
    try {
      await action();
    } catch (failure) {
      setError(messageOf(failure, fallback));
    } finally {
      setBusy(false);
    }
  };

  const sendCode = (event: SyntheticEvent) => {
    event.preventDefault();
    void run(async () => {
      await api.forgotPassword(email);
      setStep('otp');
      cooldown.start();
    }, 'Failed to send recovery email');
  };

  const checkCode = (event: SyntheticEvent) => {
    event.preventDefault();
    if (!isCompleteCode(code)) {
      setError(INCOMPLETE_CODE);
      return;
    }
    // The code is checked by the service only with the reset itself.
    setError(null);
    setStep('new-password');
  };

  const resend = () => {
    void run(async () => {
      await api.resendOtp(email, 'password_recovery');
      cooldown.start();
      setCode(emptyCode());
      setFocusKey((key) => key + 1);
    }, 'Failed to resend code');
  };

  const reset = (event: SyntheticEvent) => {
    event.preventDefault();
    const problem = newPasswordProblem(password, confirmation);
    if (problem !== null) {
      setError(problem);
      return;
    }
    void run(async () => {
      await api.resetPassword(email, code.join(''), password);
      setStep('success');
    }, 'Failed to reset password');
  };

  const back = (
    <button type="button" className={linkButtonClass} onClick={onBack}>
      Back to sign in
    </button>
  );

  if (step === 'email') {
    return (
      <form className="flex flex-col gap-4" onSubmit={sendCode}>
        <KeyRound aria-hidden="true" className="h-10 w-10 text-primary" />
        <ViewHeading
          title="Forgot password?"
          text="Enter the email address associated with your account and we'll send you a verification code."
        />
        <Field
          label="Email address"
          type="email"
          required
          autoComplete="email"
          placeholder="you@company.com"
          value={email}
          onChange={(event) => {
            setEmail(event.target.value);
          }}
        />
        <FormError>{error}</FormError>
        <button type="submit" className={primaryButtonClass} disabled={busy || email.trim() === ''}>
          {busy ? 'Sending...' : 'Send verification code'}
        </button>
        {back}
      </form>
    );
  }

  if (step === 'otp') {
    return (
      <form className="flex flex-col gap-4" onSubmit={checkCode}>
        <ViewHeading
          title="Check your email"
          text={`We sent a 6-digit code to ${email}. Enter it below.`}
        />
        <CodeEntry
          showCaption={false}
          code={code}
          onCodeChange={setCode}
          focusKey={focusKey}
          error={error}
          busy={busy}
          submitLabel="Verify code"
          resendSeconds={cooldown.seconds}
          onResend={resend}
        />
        {back}
      </form>
    );
  }

  if (step === 'new-password') {
    return (
      <form className="flex flex-col gap-4" onSubmit={reset}>
        <ViewHeading
          title="Set new password"
          text="Choose a strong password for your account. Must be at least 8 characters."
        />
        <Field
          label="New password"
          revealable
          autoComplete="new-password"
          placeholder="Enter new password"
          value={password}
          onChange={(event) => {
            setPassword(event.target.value);
          }}
        />
        <Field
          label="Confirm password"
          revealable
          autoComplete="new-password"
          placeholder="Confirm new password"
          value={confirmation}
          onChange={(event) => {
            setConfirmation(event.target.value);
          }}
        />
        <FormError>{error}</FormError>
        <button type="submit" className={primaryButtonClass} disabled={busy}>
          {busy ? 'Resetting...' : 'Reset password'}
        </button>
        {back}
      </form>
    );
  }

  return (
    <div className="flex flex-col items-center gap-4 text-center">
      <CircleCheck aria-hidden="true" className="h-12 w-12 text-primary" />
      <ViewHeading
        title="Password reset!"
        text="Your password has been successfully updated. You can now sign in with your new password."
      />
      <button type="button" className={primaryButtonClass} onClick={onBack}>
        Back to sign in
      </button>
    </div>
  );
}
