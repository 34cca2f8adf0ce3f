// Connecting a Gmail mailbox in the real window: the Mail settings start the host's Google
// sign-in, the consent comes back through the loopback redirect, and the tokens go once to the
// mail service, which lists the new mailbox.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  eventually,
  startStandInService,
  type LoggedRequest,
  type StandInService,
} from '../browser/support.ts';
import {
  completeGoogleConsent,
  fakeServiceSettings,
  startFakeServices,
  type FakeServices,
} from './fakeServices.ts';
import { hasText, press, signInOnMainWindow, startHost, type HostRun } from './support.ts';

describe('Gmail connection in the real window', () => {
  let services: FakeServices;
  let service: StandInService;
  let host: HostRun;

  before(async () => {
    services = await startFakeServices();
    service = await startStandInService();
    await service.control('POST', '/control/seed', { fixture: 'demo' });
    Object.assign(process.env, fakeServiceSettings(services.base));
    host = await startHost();
  });
  after(async () => {
    await host?.stop();
    await service?.stop();
    services?.server.close();
  });

  test('signs in with Google and connects the mailbox with its tokens', async () => {
    const page = await signInOnMainWindow(host.browser, 'amina', 'mail');
    await page
      .locator('::-p-aria([name="Mail Settings"][role="button"])')
      .setTimeout(30_000)
      .click();
    await press(page, 'Add another email account');
    await page
      .locator('::-p-aria([role="dialog"]) ::-p-text(Choose your email provider)')
      .setTimeout(15_000)
      .wait();
    await page.evaluate(() => {
      const providers = [...document.querySelectorAll('[role="dialog"] li button')];
      (providers.find((button) => button.textContent?.includes('Gmail')) as HTMLElement).click();
    });
    await press(page, 'Sign in with Google');

    const { query, page: shown } = await completeGoogleConsent(host.openerLog);
    assert.equal(query.get('client_id'), 'client-1.apps.example');
    assert.match(shown, /Connected!/);

    let connected: LoggedRequest | undefined;
    await eventually('the mailbox is connected', async () => {
      [connected] = await service.requests('POST', '/mail/accounts');
      return connected?.status === 201;
    });
    const body = connected?.body as Record<string, unknown>;
    assert.equal(body.email_address, 'ana@example.com');
    assert.equal(body.provider, 'gmail');
    assert.equal(body.auth_method, 'oauth2');
    // The request log masks the credentials; the stored account holds the tokens it was sent.
    assert.notEqual(body.credentials, undefined);
    await page.waitForFunction(() => document.body.innerText.includes('ana@example.com'), {
      timeout: 15_000,
    });
    assert.ok(await hasText(page, 'ana@example.com'));
    assert.doesNotMatch(host.output(), /secret-1|at-9|rt-9/);
  });
});
