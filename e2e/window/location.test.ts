// Sharing a position from the real window: the host locates the machine (here through a local
// stand-in of the IP location services), the share dialog shows it on the map service's page
// (a local page too) and the conversation gets a location message whose card shows it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { eventually, startStandInService, type StandInService } from '../browser/support.ts';
import { fakeServiceSettings, startFakeServices, type FakeServices } from './fakeServices.ts';
import {
  hasText,
  press,
  seedDirectPair,
  signInOnMainWindow,
  startHost,
  type HostRun,
} from './support.ts';

const aria = (role: string, name: string) => `::-p-aria([name="${name}"][role="${role}"])`;

describe('sharing a position in the real window', () => {
  let services: FakeServices;
  let service: StandInService;
  let host: HostRun;

  before(async () => {
    services = await startFakeServices();
    service = await startStandInService();
    await seedDirectPair(service, [{ from: 'baraka', text: 'Where are you?' }]);
    Object.assign(process.env, fakeServiceSettings(services.base));
    host = await startHost();
  });
  after(async () => {
    await host?.stop();
    await service?.stop();
    services?.server.close();
  });

  test('the host position feeds the share dialog and the sent card', async () => {
    const page = await signInOnMainWindow(host.browser, 'amina', 'chats');
    await page.locator(aria('heading', 'Chats')).setTimeout(30_000).wait();
    await page.locator('[data-testid="conversation-row"]').click();
    await page.locator('::-p-text(Where are you?)').wait();

    await press(page, 'Attach');
    await page.locator('[role="menuitem"]').wait();
    await page.evaluate(() => {
      const items = [...document.querySelectorAll<HTMLElement>('[role="menuitem"]')];
      items.find((item) => item.textContent?.includes('Location'))?.click();
    });
    await page.locator(aria('dialog', 'Share Location')).wait();
    await page.locator('::-p-text(-6.816100)').setTimeout(15_000).wait();
    assert.ok(await hasText(page, 'ip-based (~city level)'), 'the host accuracy is shown');
    const map = await page.$eval('[role="dialog"] iframe', (frame) => frame.getAttribute('src'));
    assert.ok(
      map?.startsWith(`${services.base}/maps?q=-6.8161`),
      `the embedded map comes from the configured host: ${String(map)}`,
    );

    await press(page, 'Share Location', '[role="dialog"]');
    await eventually('the position is kept as a saved location', async () => {
      const [saved] = await service.requests('POST', '/locations');
      return saved?.status === 201;
    });
    await page.locator('[data-testid="message"] ::-p-text(-6.816100, 39.280400)').wait();
  });
});
