import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installTestBridge, type TestBridge } from '../bridge/testBridge';
import { authStore } from './authStore';
import { BiometricCard } from './BiometricCard';

let bridge: TestBridge;
let loginAnswer: Response;
const loginBodies: unknown[] = [];

beforeEach(() => {
  bridge = installTestBridge({
    answers: {
      is_biometric_available: true,
      is_biometric_enabled: false,
      set_window_title: null,
      enable_biometric: null,
    },
  });
  vi.stubGlobal(
    'fetch',
    vi.fn((_url: string, init: RequestInit) => {
      loginBodies.push(JSON.parse(init.body as string));
      return Promise.resolve(loginAnswer);
    }),
  );
  act(() => {
    authStore.getState().loginWithToken('session-token', 'u1', 'ana');
  });
});

afterEach(() => {
  act(() => {
    authStore.getState().logout();
  });
  bridge.uninstall();
  vi.unstubAllGlobals();
  loginBodies.length = 0;
});

async function startEnrolment(password: string) {
  render(<BiometricCard />);
  await userEvent.click(await screen.findByRole('switch', { name: 'Sign in with Fingerprint' }));
  await userEvent.type(screen.getByPlaceholderText('Enter your current password'), password);
  await userEvent.click(screen.getByRole('button', { name: 'Verify & Continue' }));
}

describe('fingerprint enrolment', () => {
  it('keeps the user signed in when the password check answers 401', async () => {
    loginAnswer = new Response('{"error":"Unauthorized"}', { status: 401 });
    await startEnrolment('wrong');
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Invalid password. Please try again.',
    );
    expect(authStore.getState().isAuthenticated).toBe(true);
    expect(loginBodies[0]).toEqual({
      identifier: 'ana',
      password: 'wrong',
      device_id: 'biometric-setup',
    });
  });

  it('goes back to the password step when the host cannot store the credential', async () => {
    loginAnswer = new Response('{"token":"bio","user_id":"u1","username":"ana"}', { status: 200 });
    bridge.fail('enable_biometric', 'keychain locked');
    await startEnrolment('right');
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Failed to store credentials: keychain locked',
    );
    expect(screen.getByRole('heading', { name: 'Verify Your Identity' })).toBeInTheDocument();
  });

  it('stores the separate session with the host and finishes without a test', async () => {
    loginAnswer = new Response('{"token":"bio","user_id":"u1","username":"ana"}', { status: 200 });
    await startEnrolment('right');
    await screen.findByText('Biometric Enrolled Successfully!');
    expect(bridge.callsOf('enable_biometric')[0]?.args).toEqual({
      token: 'bio',
      userId: 'u1',
      username: 'ana',
    });
    expect(screen.getByRole('switch')).toHaveAttribute('aria-checked', 'true');
    await userEvent.click(screen.getByRole('button', { name: 'Skip Test & Finish' }));
    expect(
      screen.getByText('Biometric login is ready! Use your fingerprint on the login screen.'),
    ).toBeInTheDocument();
    expect(
      screen.getByText('Enabled — use your fingerprint to sign in quickly'),
    ).toBeInTheDocument();
  });
});
