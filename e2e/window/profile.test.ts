// The profile picture taken with the camera in the real window: the host grants the page's
// camera request, the photo is cut square, uploaded to the media service and saved.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { eventually, startStandInService, type StandInService } from '../browser/support.ts';
import { mainPage, startHost, type HostRun } from './support.ts';

interface LoggedRequest {
  method: string;
  url: string;
  status: number;
  body: unknown;
}

describe('profile picture from the camera in the real window', () => {
  let service: StandInService;
  let host: HostRun;

  before(async () => {
    service = await startStandInService();
    await service.control('POST', '/control/seed', { fixture: 'demo' });
    host = await startHost();
  });
  after(async () => {
    await host?.stop();
    await service?.stop();
  });

  test('takes a photo and saves it as the picture', async () => {
    const page = await mainPage(host.browser);
    await page.evaluate(() => {
      localStorage.setItem('velmora_active_tab', 'profile');
    });
    await page.locator('::-p-aria([name="Email"][role="textbox"])').fill('baraka');
    await page.locator('input[type="password"]').fill('velmora-demo');
    await page.locator('::-p-aria([name="Sign In"][role="button"])').click();
    await page.locator('::-p-aria([name="Change profile picture"])').setTimeout(30_000).click();
    await page.locator('::-p-aria([name="Camera"][role="tab"])').click();
    const takePhoto = page.locator('::-p-aria([name="Take Photo"][role="button"]):not([disabled])');
    await takePhoto.setTimeout(15_000).click();
    const size = await page
      .locator('img[alt="Captured"]')
      .map((image) => `${String(image.naturalWidth)}x${String(image.naturalHeight)}`)
      .wait();
    const [width, height] = size.split('x').map(Number);
    assert.ok(width !== undefined && width > 0 && width === height, `a square photo, got ${size}`);
    await page.locator('::-p-aria([name="Use Photo"][role="button"])').click();

    let saved: LoggedRequest | undefined;
    await eventually('the picture is saved', async () => {
      const requests = await service.control<LoggedRequest[]>('GET', '/control/requests');
      const upload = requests.find((entry) => entry.url.endsWith('/media/upload'));
      saved = requests.find((entry) => entry.method === 'PUT' && entry.url === '/api/v1/users/me');
      return upload?.status === 201 && saved !== undefined;
    });
    assert.match(
      String((saved?.body as { avatar_url?: string } | undefined)?.avatar_url),
      /^http:\/\/localhost:8084\/api\/v1\/media\/[^/]+$/,
    );
  });
});
