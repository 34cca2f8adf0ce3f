import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installTestBridge, type TestBridge } from '../bridge/testBridge';
import { SignInScreen } from './SignInScreen';

let bridge: TestBridge | null = null;

afterEach(() => {
  bridge?.uninstall();
  bridge = null;
  vi.unstubAllGlobals();
});

describe('sign-in screen', () => {
  it('offers fingerprint sign-in only on the sign-in form and only with a stored credential', async () => {
    bridge = installTestBridge({
      answers: { is_biometric_available: true, is_biometric_enabled: true },
    });
    const { unmount } = render(<SignInScreen />);
    expect(await screen.findByRole('button', { name: 'Sign in with Fingerprint' })).toBeVisible();
    await userEvent.click(screen.getByRole('button', { name: 'Create a new account' }));
    expect(screen.getByRole('heading', { name: 'Create account' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Sign in with Fingerprint' })).toBeNull();
    unmount();
    bridge.uninstall();

    bridge = installTestBridge({
      answers: { is_biometric_available: true, is_biometric_enabled: false },
    });
    render(<SignInScreen />);
    await vi.waitFor(() => {
      expect(bridge?.callsOf('is_biometric_enabled')).toHaveLength(1);
    });
    expect(screen.queryByRole('button', { name: 'Sign in with Fingerprint' })).toBeNull();
  });

  it('walks password recovery, checking the new password before sending it', async () => {
    const sent: { path: string; body: unknown }[] = [];
    vi.stubGlobal(
      'fetch',
      vi.fn((url: string, init: RequestInit) => {
        sent.push({ path: new URL(url).pathname, body: JSON.parse(init.body as string) });
        return Promise.resolve(new Response(null, { status: 204 }));
      }),
    );
    render(<SignInScreen />);
    await userEvent.click(screen.getByRole('button', { name: 'Forgot password?' }));
    await userEvent.type(screen.getByLabelText('Email address'), 'ana@example.com');
    await userEvent.click(screen.getByRole('button', { name: 'Send verification code' }));

    await screen.findByRole('heading', { name: 'Check your email' });
    expect(screen.getByText(/Resend code in 60s/)).toBeInTheDocument();
    await userEvent.keyboard('123456');
    await userEvent.click(screen.getByRole('button', { name: 'Verify code' }));

    await userEvent.type(screen.getByLabelText('New password'), 'seven77');
    await userEvent.type(screen.getByLabelText('Confirm password'), 'seven77');
    await userEvent.click(screen.getByRole('button', { name: 'Reset password' }));
    expect(screen.getByRole('alert')).toHaveTextContent('Password must be at least 8 characters');

    await userEvent.type(screen.getByLabelText('New password'), '8');
    await userEvent.click(screen.getByRole('button', { name: 'Reset password' }));
    expect(screen.getByRole('alert')).toHaveTextContent('Passwords do not match');
    expect(sent).toHaveLength(1);

    await userEvent.type(screen.getByLabelText('Confirm password'), '8');
    await userEvent.click(screen.getByRole('button', { name: 'Reset password' }));
    await screen.findByRole('heading', { name: 'Password reset!' });
    expect(sent.map((call) => call.path.replace(/^.*\/api\/v1/, ''))).toEqual([
      '/auth/forgot-password',
      '/auth/reset-password',
    ]);
    expect(sent[1]?.body).toEqual({
      email: 'ana@example.com',
      otp: '123456',
      new_password: 'seven778',
    });

    await userEvent.click(screen.getByRole('button', { name: 'Back to sign in' }));
    expect(screen.getByRole('heading', { name: 'Welcome back' })).toBeInTheDocument();
  });
});
