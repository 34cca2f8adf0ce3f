import { AppWindow, Fingerprint } from 'lucide-react';
import { useEffect, useState, type SyntheticEvent } from 'react';
import logoUrl from '../assets/velmora-logo.svg';
import { openNewWindow } from '../host/windowCommands';
import { useStoreValue } from '../store/createStore';
import { ThemeButtons } from '../theme/ThemeButtons';
import { authStore } from './authStore';
import { fingerprintSignInOffered } from './biometric';
import { Field, FormError, ViewHeading, linkButtonClass, primaryButtonClass } from './formParts';
import { BusinessBadge, MarketingPanel } from './MarketingPanel';
import { RecoveryView } from './RecoveryView';
import { VerificationView } from './VerificationView';

const FEATURE_CHIPS = ['Encrypted Connections', 'Unified Mail', 'IT Helpdesk', 'Offline-First'];

interface Credentials {
  fullName: string;
  email: string;
  password: string;
}

interface CredentialsFormProps {
  mode: 'signin' | 'register';
  values: Credentials;
  onChange: (values: Credentials) => void;
  onToggleMode: () => void;
  onForgotPassword: () => void;
}

function CredentialsForm({
  mode,
  values,
  onChange,
  onToggleMode,
  onForgotPassword,
}: CredentialsFormProps) {
  const isLoading = useStoreValue(authStore, (state) => state.isLoading);
  const error = useStoreValue(authStore, (state) => state.error);
  const [fingerprintOffered, setFingerprintOffered] = useState(false);
  const [authenticating, setAuthenticating] = useState(false);
  const registering = mode === 'register';

  useEffect(() => {
    let live = true;
    void fingerprintSignInOffered().then((offered) => {
      if (live) setFingerprintOffered(offered);
    });
    return () => {
      live = false;
    };
  }, []);

  const field = (name: keyof Credentials) => ({
    value: values[name],
    onChange: (event: { target: { value: string } }) => {
      onChange({ ...values, [name]: event.target.value });
    },
  });

  const submit = (event: SyntheticEvent) => {
    event.preventDefault();
    const auth = authStore.getState();
    if (registering) {
      // The e-mail address is the username too.
      void auth.register(values.email, values.fullName, values.email, values.password);
    } else {
      void auth.login(values.email, values.password);
    }
  };

  const signInWithFingerprint = async () => {
    setAuthenticating(true);
    try {
      await authStore.getState().loginWithBiometric();
    } finally {
      setAuthenticating(false);
    }
  };

  return (
    <div className="flex flex-col gap-4">
      {registering ? (
        <ViewHeading title="Create account" text="Get started with Velmora" />
      ) : (
        <ViewHeading title="Welcome back" text="Sign in to your Business Operating System" />
      )}
      <form className="flex flex-col gap-4" onSubmit={submit}>
        {registering && (
          <Field
            label="Full Name"
            required
            autoComplete="name"
            placeholder="Jane Doe"
            {...field('fullName')}
          />
        )}
        <Field
          label="Email"
          type={registering ? 'email' : 'text'}
          required
          autoComplete={registering ? 'email' : 'username'}
          placeholder={registering ? 'jane@company.com' : 'Enter your email'}
          {...field('email')}
        />
        <div className="flex flex-col gap-1.5">
          <Field
            label="Password"
            revealable
            required
            autoComplete={registering ? 'new-password' : 'current-password'}
            placeholder="Enter your password"
            {...field('password')}
          />
          {!registering && (
            <button
              type="button"
              className={`${linkButtonClass} self-end`}
              onClick={onForgotPassword}
            >
              Forgot password?
            </button>
          )}
        </div>
        <FormError>{error}</FormError>
        <button type="submit" className={primaryButtonClass} disabled={isLoading}>
          {isLoading ? 'Please wait...' : registering ? 'Create Account' : 'Sign In'}
        </button>
      </form>
      <div className="flex items-center gap-3 text-xs text-muted-foreground">
        <span className="h-px flex-1 bg-border" />
        or
        <span className="h-px flex-1 bg-border" />
      </div>
      {!registering && fingerprintOffered && (
        <button
          type="button"
          disabled={authenticating}
          onClick={() => void signInWithFingerprint()}
          className="inline-flex w-full items-center justify-center gap-2 rounded-md border px-4 py-2.5 text-sm font-medium hover:bg-accent disabled:opacity-50"
        >
          <Fingerprint aria-hidden="true" className="h-4 w-4" />
          {authenticating ? 'Authenticating...' : 'Sign in with Fingerprint'}
        </button>
      )}
      <button type="button" className={linkButtonClass} onClick={onToggleMode}>
        {registering ? ' Sign in instead' : 'Create a new account'}
      </button>
      {!registering && (
        <button
          type="button"
          onClick={() => {
            openNewWindow('fresh').catch((failure: unknown) => {
              console.error('[Window] could not open a new window:', failure);
            });
          }}
          className="inline-flex items-center justify-center gap-2 text-sm text-muted-foreground hover:text-foreground"
        >
          <AppWindow aria-hidden="true" className="h-4 w-4" />
          Open another window
        </button>
      )}
    </div>
  );
}

/** What a window shows while no one is signed in to it. */
export function SignInScreen() {
  const pendingEmail = useStoreValue(authStore, (state) => state.pendingVerificationEmail);
  const [mode, setMode] = useState<'signin' | 'register'>('signin');
  const [recovering, setRecovering] = useState(false);
  const [credentials, setCredentials] = useState<Credentials>({
    fullName: '',
    email: '',
    password: '',
  });

  let view;
  if (pendingEmail !== null) {
    view = (
      <VerificationView
        email={pendingEmail}
        onDone={() => {
          setMode('signin');
        }}
      />
    );
  } else if (recovering) {
    view = (
      <RecoveryView
        onBack={() => {
          setRecovering(false);
        }}
      />
    );
  } else {
    view = (
      <CredentialsForm
        mode={mode}
        values={credentials}
        onChange={setCredentials}
        onToggleMode={() => {
          setMode((current) => (current === 'signin' ? 'register' : 'signin'));
        }}
        onForgotPassword={() => {
          setRecovering(true);
        }}
      />
    );
  }

  return (
    <div className="flex h-full bg-background text-foreground">
      <MarketingPanel />
      <div className="relative flex h-full min-w-0 flex-1 flex-col overflow-y-auto">
        <div className="absolute right-4 top-4">
          <ThemeButtons order={['light', 'system', 'dark']} />
        </div>
        <main className="flex flex-1 flex-col items-center justify-center px-6 py-16">
          <div className="w-full max-w-sm">
            <div className="mb-8 flex flex-col items-center gap-3 lg:hidden">
              <img src={logoUrl} alt="Velmora" width={56} height={56} className="h-14 w-14" />
              <BusinessBadge />
            </div>
            {view}
            <ul className="mt-8 flex flex-wrap justify-center gap-2 lg:hidden">
              {FEATURE_CHIPS.map((chip) => (
                <li
                  key={chip}
                  className="rounded-full bg-muted px-3 py-1 text-xs text-muted-foreground"
                >
                  {chip}
                </li>
              ))}
            </ul>
          </div>
        </main>
        <footer className="pb-4 text-center text-xs text-muted-foreground">
          Encrypted connection to Velmora · Velmora BOS v1.0
        </footer>
      </div>
    </div>
  );
}
