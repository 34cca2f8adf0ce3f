// The profile picture taken with the camera in the real window: the host grants the page's
// camera request, the photo is cut square, uploaded to the media service and saved.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { eventually, type LoggedRequest } from '../browser/support.ts';
import { signInOnMainWindow, useHostWithDemoService } from './support.ts';

describe('profile picture from the camera in the real window', () => {
  const suite = useHostWithDemoService();

  test('takes a photo and saves it as the picture', async () => {
    const page = await signInOnMainWindow(suite.host.browser, 'baraka', 'profile');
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
      const [upload] = await suite.service.requests('POST', '/media/upload');
      [saved] = await suite.service.requests('PUT', '/api/v1/users/me');
      return upload?.status === 201 && saved !== undefined;
    });
    assert.match(
      String((saved?.body as { avatar_url?: string } | undefined)?.avatar_url),
      /^http:\/\/localhost:8084\/api\/v1\/media\/[^/]+$/,
    );
  });
});
