import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  completeGoogleConsent,
  fakeServiceSettings,
  startFakeServices,
  type FakeServices,
} from './fakeServices.ts';
import { invoke, mainPage, startHost, waitFor, type HostRun } from './support.ts';

describe('host commands in a real window', () => {
  let host: HostRun;
  let services: FakeServices;

  before(async () => {
    services = await startFakeServices();
    Object.assign(process.env, fakeServiceSettings(services.base));
    host = await startHost();
  });
  after(async () => {
    await host?.stop();
    services?.server.close();
  });

  test('saves text into Downloads under free names and opens files', async () => {
    const page = await mainPage(host.browser);
    const downloads = path.join(host.home, 'Downloads');
    const first = await invoke(page, 'save_text_to_downloads', {
      content: '\uFEFFa;b\n1;2',
      filename: 'report.csv',
    });
    const second = await invoke(page, 'save_text_to_downloads', {
      content: 'x',
      filename: 'report.csv',
    });
    assert.deepEqual(first, { ok: true, value: path.join(downloads, 'report.csv') });
    assert.deepEqual(second, { ok: true, value: path.join(downloads, 'report (1).csv') });
    assert.equal(readFileSync(path.join(downloads, 'report.csv'), 'utf8'), '\uFEFFa;b\n1;2');

    const refused = await invoke(page, 'save_text_to_downloads', {
      content: 'x',
      filename: '../x',
    });
    assert.equal(refused.ok, false);
    assert.equal(existsSync(path.join(host.home, 'x')), false);

    const opened = await invoke(page, 'open_file', { path: path.join(downloads, 'report.csv') });
    assert.deepEqual(opened, { ok: true, value: null });
    const log = await waitFor(
      () => (existsSync(host.openerLog) ? readFileSync(host.openerLog, 'utf8') : undefined),
      'the opener',
    );
    assert.match(log, /Downloads\/report\.csv/);
  });

  test('captures a JPEG frame of the whole screen', async () => {
    const page = await mainPage(host.browser);
    const size = await invoke(page, 'get_screen_size');
    assert.equal(size.ok, true);
    const [width, height] = (size as { value: [number, number] }).value;
    assert.ok(width > 0 && height > 0);

    const decoded = await page.evaluate(async () => {
      const frame = (await window.__VELMORA__.invoke('capture_screen_frame')) as string;
      const bytes = Uint8Array.from(atob(frame), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/jpeg' }));
      return {
        width: bitmap.width,
        height: bitmap.height,
        jpeg: bytes[0] === 0xff && bytes[1] === 0xd8,
      };
    });
    assert.deepEqual(decoded, { width, height, jpeg: true });
  });

  test('injected pointer and keys reach a focused text field', async () => {
    const page = await mainPage(host.browser);
    const box = await page.evaluate(() => {
      const field = document.createElement('input');
      field.id = 'typed';
      field.style.cssText = 'position:fixed;left:20px;top:20px;width:200px;height:30px';
      document.body.append(field);
      const moves: Array<[number, number]> = [];
      (window as unknown as { moves: typeof moves }).moves = moves;
      window.addEventListener('mousemove', (event) => moves.push([event.screenX, event.screenY]));
      const rect = field.getBoundingClientRect();
      return { x: window.screenX + rect.left + 10, y: window.screenY + rect.top + 10 };
    });
    const click = async (action: string) =>
      invoke(page, 'inject_mouse_click', { event: { button: 'left', action, ...box } });
    assert.equal((await click('down')).ok, true);
    assert.equal((await click('up')).ok, true);
    await waitFor(() => page.evaluate(() => document.activeElement?.id === 'typed'), 'focus');

    const key = (keyValue: string, code: string, action: string) =>
      invoke(page, 'inject_key_event', { event: { key: keyValue, code, action } });
    const strokes: Array<[string, string, string]> = [
      ['a', 'KeyA', 'down'],
      ['a', 'KeyA', 'up'],
      ['Shift', 'ShiftLeft', 'down'],
      ['B', 'KeyB', 'down'],
      ['B', 'KeyB', 'up'],
      ['Shift', 'ShiftLeft', 'up'],
    ];
    for (const [keyValue, code, action] of strokes) {
      assert.equal((await key(keyValue, code, action)).ok, true);
    }
    await waitFor(
      () =>
        page.evaluate(() => (document.getElementById('typed') as HTMLInputElement).value === 'aB'),
      'the typed text',
    );

    const target = { x: box.x + 40, y: box.y + 3 };
    assert.equal((await invoke(page, 'inject_mouse_move', { event: target })).ok, true);
    await waitFor(
      () =>
        page.evaluate(
          (x, y) =>
            (window as unknown as { moves: Array<[number, number]> }).moves.some(
              ([mx, my]) => mx === x && my === y,
            ),
          target.x,
          target.y,
        ),
      'the pointer move',
    );
    const fractional = await invoke(page, 'inject_mouse_move', { event: { x: 10.5, y: 1 } });
    assert.equal(fractional.ok, false);
  });

  test('signs in to Google through the loopback redirect', async () => {
    const page = await mainPage(host.browser);
    const flow = invoke(page, 'google_oauth_flow');
    const { query, page: shown } = await completeGoogleConsent(host.openerLog);
    assert.equal(query.get('client_id'), 'client-1.apps.example');
    assert.equal(query.get('access_type'), 'offline');
    assert.match(shown, /Connected!/);

    assert.deepEqual(await flow, {
      ok: true,
      value: {
        access_token: 'at-9',
        refresh_token: 'rt-9',
        expires_in: 3599,
        email: 'ana@example.com',
        name: 'Ana',
      },
    });
    const form = new URLSearchParams(services.tokenForms[0]);
    assert.equal(form.get('code'), '4/0Ab');
    assert.equal(form.get('client_secret'), 'secret-1');
    assert.doesNotMatch(host.output(), /secret-1/);
  });

  test('locates the machine through the second service when the first fails', async () => {
    const page = await mainPage(host.browser);
    assert.deepEqual(await invoke(page, 'get_location'), {
      ok: true,
      value: { lat: -6.8161, lng: 39.2804, accuracy: 'ip-based (~city level)' },
    });
  });
});
