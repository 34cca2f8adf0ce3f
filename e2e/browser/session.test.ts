// Signing up, in and out, restoring sessions and the realtime channel, in Debian's Chromium
// against the stand-in Velmora suite.service.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { eventually, signIn, useStandInSuite, type ShellWindow } from './support.js';

const PASSWORD = 'correct-horse-battery';

const suite = useStandInSuite();

const openPage = (path = '/', init?: (page: Page) => Promise<unknown>) =>
  suite.openPage(path, init);

const welcome = (page: Page) => page.getByRole('heading', { name: 'Welcome to Velmora' });
const signInHeading = (page: Page) => page.getByRole('heading', { name: 'Welcome back' });

const storedSession = (page: Page) =>
  page.evaluate(() => {
    const text = localStorage.getItem('velmora_session_main');
    return text === null ? null : (JSON.parse(text) as Record<string, string>);
  });

describe('account and session', () => {
  it('registers, verifies with the mailed code, refuses a wrong password, then signs in', async () => {
    const { page, pageErrors } = await openPage();
    const email = 'amani@example.test';

    await page.getByRole('button', { name: 'Create a new account' }).click();
    await page.getByLabel('Full Name').fill('Amani Juma');
    await page.getByLabel('Email').fill(email);
    await page.getByLabel('Password', { exact: true }).fill(PASSWORD);
    await page.getByRole('button', { name: 'Create Account' }).click();

    await page.getByRole('heading', { name: 'Verify your email' }).waitFor();
    await page.getByText(`We sent a 6-digit verification code to ${email}.`).waitFor();
    const [code] = await suite.service.codesFor(email, 'account_verification');
    assert.match(code ?? '', /^\d{6}$/);
    // The first box has the focus; each digit moves it on.
    await page.keyboard.type(code ?? '');
    await page.getByRole('button', { name: 'Verify & Activate' }).click();
    await page.getByRole('heading', { name: 'Account activated!' }).waitFor();
    await page.getByRole('button', { name: 'Sign in to your account' }).click();

    await signIn(page, email, 'not-the-password');
    await page.getByRole('alert').getByText('Incorrect username or password.').waitFor();

    await signIn(page, email, PASSWORD);
    await welcome(page).waitFor();
    const session = await storedSession(page);
    const deviceId = await page.evaluate(() => localStorage.getItem('velmora_device_id_main'));
    assert.equal(session?.username, email);
    assert.equal(session?.deviceId, deviceId);
    assert.match(deviceId ?? '', /^[0-9a-f-]{36}$/);
    assert.deepEqual(pageErrors, []);
  });

  it('keeps each context’s own session across reloads, and an expired token signs out', async () => {
    const users = await suite.service.seedUsers(
      { username: 'ana', password: PASSWORD },
      { username: 'ben', password: PASSWORD },
    );
    const ana = await openPage();
    const ben = await openPage();
    await signIn(ana.page, 'ana', PASSWORD);
    await signIn(ben.page, 'ben', PASSWORD);
    await welcome(ana.page).waitFor();
    await welcome(ben.page).waitFor();

    await ana.page.reload();
    await welcome(ana.page).waitFor();
    assert.equal((await storedSession(ana.page))?.userId, users.ana?.id);
    assert.equal((await storedSession(ben.page))?.userId, users.ben?.id);

    await suite.service.control('POST', '/control/tokens/expire', { user_id: users.ana?.id });
    await ana.page.reload();
    await signInHeading(ana.page).waitFor();
    assert.equal(await storedSession(ana.page), null);
    assert.equal(await ana.page.title(), 'Velmora');

    await ben.page.reload();
    await welcome(ben.page).waitFor();
  });
});

describe('realtime channel', () => {
  it('reconnects after the service drops it and delivers a pushed event', async () => {
    const users = await suite.service.seedUsers({ username: 'cleo', password: PASSWORD });
    const userId = users.cleo?.id ?? '';
    const { page, consoleMessages } = await openPage();
    await signIn(page, 'cleo', PASSWORD);
    await welcome(page).waitFor();
    await page.evaluate(() => {
      const seen: unknown[] = [];
      (window as unknown as { reminders: unknown[] }).reminders = seen;
      window.addEventListener('velmora:reminder', (event) => {
        seen.push((event as CustomEvent).detail);
      });
    });
    const connected = async () => {
      const list = await suite.service.control<{ user_id: string }[]>(
        'GET',
        '/control/connections',
      );
      return list.some((entry) => entry.user_id === userId);
    };
    await eventually('the channel is connected', connected);

    await suite.service.control('POST', '/control/connections/drop', { user_id: userId });
    await eventually(
      'the channel has reconnected',
      async () =>
        consoleMessages.some((text) => text.includes('[WS] Reconnecting in 1000ms (attempt 1)')) &&
        (await connected()),
    );

    await suite.service.control('POST', '/control/events', {
      user_id: userId,
      type: 'reminder_fired',
      top_level: { reminder_id: 'r1', title: 'Stand-up', severity: 'info' },
    });
    await eventually('the reminder reached the page', async () => {
      const reminders = await page.evaluate(
        () => (window as unknown as { reminders: unknown[] }).reminders,
      );
      return reminders.length === 1;
    });
    const [reminder] = await page.evaluate(
      () => (window as unknown as { reminders: unknown[] }).reminders,
    );
    assert.deepEqual(reminder, { reminder_id: 'r1', title: 'Stand-up', severity: 'info' });
  });
});

describe('desktop host', () => {
  it('signs in by fingerprint and opens a second window already signed in', async () => {
    const users = await suite.service.seedUsers({
      username: 'dina',
      password: PASSWORD,
      sign_in: true,
    });
    const dina = users.dina;
    assert.ok(dina?.token);
    const answers = {
      is_biometric_available: true,
      is_biometric_enabled: true,
      authenticate_biometric: { token: dina.token, user_id: dina.id, username: dina.username },
      set_window_title: null,
      open_new_window: 'velmora-2',
    };
    const { page } = await openPage('/?testBridge=1', (target) =>
      target.addInitScript((scripted) => {
        (window as unknown as { __velmoraTestBridgeAnswers: unknown }).__velmoraTestBridgeAnswers =
          scripted;
      }, answers),
    );
    await page.getByRole('button', { name: 'Sign in with Fingerprint' }).click();
    await welcome(page).waitFor();

    await page.getByRole('button', { name: 'New Window' }).click();
    await page.getByRole('button', { name: 'Continue as dina' }).click();
    await page.getByRole('dialog').waitFor({ state: 'detached' });
    const calls = await page.evaluate(
      () => (window as ShellWindow).__velmoraTestBridge?.calls ?? [],
    );
    assert.ok(
      calls.some(
        (call) =>
          call.command === 'set_window_title' &&
          (call.args as { title?: string }).title === 'Velmora — dina',
      ),
    );
    const request = calls.find((call) => call.command === 'open_new_window');
    const { mode, sessionJson } = request?.args as { mode: string; sessionJson: string };
    assert.equal(mode, 'clone');
    assert.equal((JSON.parse(sessionJson) as { token: string }).token, dina.token);

    // The host opens the new window with the session in its address.
    const second = await openPage(
      `/?mode=clone&session=${encodeURIComponent(sessionJson)}&testBridge=1&windowLabel=velmora-2`,
    );
    await welcome(second.page).waitFor();
    assert.equal(new URL(second.page.url()).search, '');
    const cloned = await second.page.evaluate(() =>
      localStorage.getItem('velmora_session_velmora-2'),
    );
    assert.equal((JSON.parse(cloned ?? '{}') as { userId: string }).userId, dina.id);
  });
});
