// The "My Profile" screen in Debian's Chromium against the stand-in Velmora service: a picture
// uploaded to the media service and shown through a local object URL, the e-mail change proven
// with the mailed code, and a profile save that clears the status.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { eventually, signIn, useStandInSuite, type ShellPage } from './support.js';

const PASSWORD = 'zuri-password-1';
const API_BASE = 'http://localhost:8080/api/v1';
const MEDIA_BASE = 'http://localhost:8084/api/v1/media';
// A 1×1 PNG.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
  'base64',
);

interface UserRecord {
  display_name: string;
  email: string;
  avatar_url: string | null;
  status_text: string | null;
}

const suite = useStandInSuite();
/** The test's own session with the service, to look at what the screen stored. */
let token: string;

beforeEach(async () => {
  const users = await suite.service.seedUsers({
    username: 'zuri',
    password: PASSWORD,
    email: 'zuri@example.test',
    sign_in: true,
  });
  token = users.zuri?.token ?? '';
});

async function serviceGet(url: string): Promise<Response> {
  const response = await fetch(url, { headers: { Authorization: `Bearer ${token}` } });
  assert.equal(response.status, 200, `GET ${url}`);
  return response;
}

const storedUser = async () =>
  (await (await serviceGet(`${API_BASE}/users/me`)).json()) as UserRecord;

async function openProfile(): Promise<ShellPage> {
  const shell = await suite.openPage();
  const { page } = shell;
  await signIn(page, 'zuri', PASSWORD);
  await page.getByRole('button', { name: 'My Profile', exact: true }).click();
  await page.getByRole('heading', { name: 'Profile Information' }).waitFor();
  return shell;
}

const headerPicture = (page: Page) => page.getByRole('img', { name: 'Profile picture' });

describe('my profile', () => {
  it('uploads a chosen picture, stores its download address and shows it from a blob URL', async () => {
    const { page, pageErrors } = await openProfile();
    await page.getByTitle('Change profile picture').click();
    const dialog = page.getByRole('dialog', { name: 'Change Profile Picture' });
    await dialog.getByLabel('Choose a picture').setInputFiles({
      name: 'me.png',
      mimeType: 'image/png',
      buffer: PNG,
    });
    await dialog.getByText('Looking good!').waitFor();
    await dialog.getByRole('button', { name: 'Save as Profile Picture' }).click();
    await dialog.waitFor({ state: 'detached' });

    let avatarUrl = '';
    await eventually('the picture is saved', async () => {
      avatarUrl = (await storedUser()).avatar_url ?? '';
      return avatarUrl !== '';
    });
    assert.match(avatarUrl, new RegExp(`^${MEDIA_BASE}/[^/]+$`));
    const stored = await serviceGet(avatarUrl);
    assert.equal(stored.headers.get('content-type'), 'image/png');
    assert.deepEqual(Buffer.from(await stored.arrayBuffer()), PNG);

    const shown = () =>
      headerPicture(page).evaluate((image) => {
        const picture = image as HTMLImageElement;
        return { src: picture.src, width: picture.complete ? picture.naturalWidth : 0 };
      });
    await eventually('the header shows the picture', async () => (await shown()).width === 1);
    assert.match((await shown()).src, /^blob:http:\/\/localhost:4173\//);
    assert.deepEqual(pageErrors, []);
  });

  it('changes the e-mail address with the mailed code, then saves a new name and clears the status', async () => {
    const preset = await fetch(`${API_BASE}/users/me`, {
      method: 'PUT',
      headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ status_text: 'On leave' }),
    });
    assert.equal(preset.status, 200);
    const { page, pageErrors } = await openProfile();
    const newEmail = 'zuri.new@example.test';

    await page.getByRole('button', { name: 'Change', exact: true }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByRole('heading', { name: 'Change Email Address' }).waitFor();
    await dialog.getByLabel('New email address').fill(newEmail);
    await dialog.getByRole('button', { name: 'Send Verification Code' }).click();
    await dialog.getByText(`We sent a 6-digit code to ${newEmail}`).waitFor();
    const [code] = await suite.service.codesFor(newEmail, 'email_change');
    assert.match(code ?? '', /^\d{6}$/);
    await page.keyboard.type(code ?? '');
    await dialog.getByRole('button', { name: 'Confirm Email Change' }).click();
    await dialog.getByRole('heading', { name: 'Email Updated' }).waitFor();
    await dialog.getByText(newEmail).waitFor();
    await dialog.getByRole('button', { name: 'Done' }).click();
    await page.getByText(newEmail).waitFor();
    assert.equal((await storedUser()).email, newEmail);

    await page.getByText('“On leave”').waitFor();
    await page.getByLabel('Display Name').fill('Zuri Mwangi');
    await page.getByLabel('Status').fill('');
    await page.getByRole('button', { name: 'Save Changes' }).click();
    await page.getByText('Profile updated successfully').waitFor();
    await page.getByRole('heading', { name: 'Zuri Mwangi' }).waitFor();
    assert.equal(await page.getByText('“On leave”').count(), 0);

    const user = await storedUser();
    assert.equal(user.display_name, 'Zuri Mwangi');
    assert.equal(user.status_text ?? '', '');
    const save = await suite.service.requests('PUT', '/api/v1/users/me');
    assert.deepEqual(save.at(-1)?.body, { display_name: 'Zuri Mwangi', status_text: '' });
    assert.equal(await page.getByRole('button', { name: 'Save Changes' }).isDisabled(), true);
    assert.deepEqual(pageErrors, []);
  });
});
