import assert from 'node:assert/strict';
import { readFileSync, existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { startPanel, type Panel } from './panel.ts';
import {
  buildBin,
  invoke,
  launchAgain,
  mainPage,
  pageWithLabel,
  requestClose,
  startHost,
  waitFor,
  x11Windows,
  type HostRun,
} from './support.ts';

describe('desktop host in a real window', () => {
  let host: HostRun;
  // The desktop has a panel with a tray, where a hidden main window comes back from.
  let panel: Panel | undefined;

  before(async () => {
    if (process.env.DBUS_SESSION_BUS_ADDRESS) panel = await startPanel();
    host = await startHost({
      dataFiles: {
        'com.velmora.desktop/plugins/demo/1.0.0/bundle.js': 'export const answer = 42;\n',
        'com.velmora.desktop/secret.txt': 'not for pages',
      },
    });
  });
  after(async () => {
    await host?.stop();
    panel?.stop();
  });

  test('serves the page shell from the embedded table and falls back to it', async () => {
    const page = await mainPage(host.browser);
    assert.equal(await page.title(), 'Velmora');
    assert.equal(await page.$eval('#root', (root) => root.tagName), 'DIV');
    assert.equal(await page.evaluate(() => window.__VELMORA__.windowLabel), 'main');

    const fetched = await page.evaluate(async () => {
      const read = (address: string) =>
        new Promise<{ status: number; type: string | null; body: string }>((resolve) => {
          const request = new XMLHttpRequest();
          request.open('GET', address);
          request.onload = () =>
            resolve({
              status: request.status,
              type: request.getResponseHeader('content-type'),
              body: request.responseText,
            });
          request.onerror = () => resolve({ status: -1, type: null, body: '' });
          request.send();
        });
      const stylesheet = [...document.querySelectorAll<HTMLLinkElement>('link[rel="stylesheet"]')]
        .map((link) => link.href)
        .find((href) => href.startsWith(location.origin));
      return {
        unknown: await read('/no/such/page'),
        stylesheet: stylesheet ? await read(stylesheet) : null,
      };
    });
    assert.match(fetched.unknown.body, /<title>Velmora<\/title>/);
    assert.match(fetched.unknown.type ?? '', /^text\/html/);
    assert.ok(fetched.stylesheet, 'the page links its style sheet');
    assert.match(fetched.stylesheet.type ?? '', /^text\/css/);
    assert.ok(fetched.stylesheet.body.length > 0);
  });

  test('refuses unknown, mis-cased and shell commands and malformed arguments', async () => {
    const page = await mainPage(host.browser);
    const cases: [string, unknown, string][] = [
      ['no_such_command', {}, 'Command no_such_command not found'],
      ['Set_Window_Title', { title: 'x' }, 'Command Set_Window_Title not found'],
      ['plugin:window|close', {}, 'Command plugin:window|close not allowed by ACL'],
      [
        'inject_mouse_move',
        { event: { x: 10.5, y: 3 } },
        'invalid args `event` for command `inject_mouse_move`: invalid type: floating point `10.5`, expected i32',
      ],
      ['set_window_title', {}, 'command set_window_title missing required key title'],
      [
        'open_new_window',
        { mode: 7 },
        'invalid args `mode` for command `open_new_window`: invalid type: integer `7`, expected a string',
      ],
    ];
    for (const [command, args, expected] of cases) {
      assert.deepEqual(await invoke(page, command, args), { ok: false, error: expected }, command);
    }
    const huge = await invoke(page, 'set_window_title', { title: 1, pad: 'x'.repeat(2_000_000) });
    assert.equal(huge.ok, false);
    assert.equal(await page.evaluate(() => document.title), 'Velmora');
  });

  test('opens new windows with their own label, title and session', async () => {
    const page = await mainPage(host.browser);
    const session = JSON.stringify({ token: 'a b', userId: '{u}', username: 'Ana "Bo" & co' });
    // Every address the new windows' pages had (the interface tidies its own address later).
    const addresses: string[] = [];
    const record = (target: { url: () => string }) => addresses.push(target.url());
    host.browser.on('targetcreated', record);
    host.browser.on('targetchanged', record);

    const cloned = await invoke(page, 'open_new_window', { mode: 'clone', sessionJson: session });
    assert.equal(cloned.ok, true);
    const label = (cloned as { value: string }).value;
    assert.match(label, /^velmora-[0-9a-f]{16}$/);
    const clonePage = await pageWithLabel(host.browser, label);
    const cloneQuery = await waitFor(
      () => addresses.find((address) => address.includes('mode=clone')),
      'the clone window address',
    );
    const cloneParams = new URL(cloneQuery).searchParams;
    assert.equal(cloneParams.get('session'), session);

    const fresh = await invoke(page, 'open_new_window', { mode: 'fresh', sessionJson: session });
    assert.equal(fresh.ok, true);
    await pageWithLabel(host.browser, (fresh as { value: string }).value);
    assert.ok(addresses.includes('velmora://localhost/index.html?mode=fresh'), addresses.join(' '));
    host.browser.off('targetcreated', record);
    host.browser.off('targetchanged', record);

    // The fresh window keeps its new-account title; the clone window starts as "Velmora" and the
    // interface retitles it for the session it took over.
    await waitFor(() => {
      const names = x11Windows().map((window) => window.title);
      return names.includes('Velmora — New Account') && names.includes('Velmora — Ana "Bo" & co');
    }, 'the new windows and their titles');

    assert.deepEqual(await invoke(clonePage, 'set_window_title', { title: 'Velmora — ana' }), {
      ok: true,
      value: null,
    });
    await waitFor(
      () => x11Windows().some((window) => window.title === 'Velmora — ana'),
      'the retitled window',
    );
  });

  test('closing a window hides it and keeps its page; bring_to_front shows the main window', async () => {
    const page = await mainPage(host.browser);
    await page.evaluate(() => {
      (window as unknown as { marker: string }).marker = 'still here';
    });
    const main = x11Windows().find((window) => window.title === 'Velmora' && window.viewable);
    assert.ok(main, 'main window is on screen');
    requestClose(main.id);
    await waitFor(
      () => x11Windows().some((window) => window.id === main.id && !window.viewable),
      'the main window to hide',
    );
    assert.equal(host.process.exitCode, null);
    assert.equal(
      await page.evaluate(() => (window as unknown as { marker: string }).marker),
      'still here',
    );

    assert.deepEqual(await invoke(page, 'bring_to_front'), { ok: true, value: null });
    await waitFor(
      () => x11Windows().some((window) => window.id === main.id && window.viewable),
      'the main window to come back',
    );
  });

  test('a second launch brings the running client forward and ends with status 0', async () => {
    const main = x11Windows().find((window) => window.title === 'Velmora' && window.viewable);
    assert.ok(main, 'main window is on screen');
    requestClose(main.id);
    await waitFor(
      () => x11Windows().some((window) => window.id === main.id && !window.viewable),
      'the main window to hide',
    );

    const home = host.home;
    const second = await launchAgain(path.join(buildBin, 'velmora_desktop'), home);
    assert.equal(second.code, 0, second.output);
    assert.match(second.output, /already running/);
    await waitFor(
      () => x11Windows().some((window) => window.id === main.id && window.viewable),
      'the main window to come back',
    );
    assert.equal(x11Windows().filter((window) => window.title === 'Velmora').length, 1);
    assert.equal(host.process.exitCode, null);
  });

  test('hands new-window links to the system opener and keeps other schemes', async () => {
    const page = await mainPage(host.browser);
    await page.evaluate(() => {
      const add = (href: string, target: string, id: string) => {
        const link = document.createElement('a');
        link.href = href;
        link.target = target;
        link.id = id;
        link.textContent = id;
        document.body.prepend(link);
      };
      add('https://example.com/docs?q=1', '_blank', 'web');
      add('ftp://example.com/file', '_blank', 'ftp');
      add('mailto:team@example.com', '', 'mail');
    });
    await page.click('#web');
    await page.click('#ftp');
    // A plain click on the mail link is not taken over; the engine itself would then hand the
    // address to the system, at a moment of its own, so the test clicks it with Shift only.
    await page.keyboard.down('Shift');
    await page.click('#mail');
    await page.keyboard.up('Shift');
    const opened = await waitFor(() => {
      if (!existsSync(host.openerLog)) return undefined;
      const lines = readFileSync(host.openerLog, 'utf8').trim().split('\n');
      return lines.length >= 2 ? lines : undefined;
    }, 'the opener');
    assert.deepEqual(opened, ['https://example.com/docs?q=1', 'mailto:team@example.com']);
  });

  test('serves the plugin cache read-only and nothing outside it', async () => {
    const page = await mainPage(host.browser);
    const result = await page.evaluate(async () => {
      const bundleAddress = 'velmora-plugins://localhost/demo/1.0.0/bundle.js';
      const module = (await import(bundleAddress)) as { answer: number };
      const attempt = (address: string) =>
        new Promise<string>((resolve) => {
          const request = new XMLHttpRequest();
          request.open('GET', address);
          request.onload = () => resolve(`loaded ${request.status} ${request.responseText}`);
          request.onerror = () => resolve('refused');
          request.send();
        });
      return {
        answer: module.answer,
        escapes: await Promise.all([
          attempt('velmora-plugins://localhost/../secret.txt'),
          attempt('velmora-plugins://localhost/demo/%2e%2e/%2e%2e/secret.txt'),
          attempt('velmora-plugins://localhost/demo/..%2f..%2fsecret.txt'),
        ]),
      };
    });
    assert.equal(result.answer, 42);
    for (const outcome of result.escapes) assert.doesNotMatch(outcome, /not for pages/);
  });

  test('start at login writes and removes the autostart entry of the user', async () => {
    const page = await mainPage(host.browser);
    const entry = path.join(host.home, '.config', 'autostart', 'com.velmora.desktop.desktop');
    assert.deepEqual(await invoke(page, 'get_launch_at_login'), { ok: true, value: false });
    assert.deepEqual(await invoke(page, 'set_launch_at_login', { enabled: true }), {
      ok: true,
      value: true,
    });
    const text = readFileSync(entry, 'utf8');
    assert.match(text, /^\[Desktop Entry\]\nType=Application\n/);
    assert.match(text, new RegExp(`\nExec="${path.join(buildBin, 'velmora_desktop')}"\n`));
    assert.deepEqual(await invoke(page, 'set_launch_at_login', { enabled: false }), {
      ok: true,
      value: false,
    });
    assert.equal(existsSync(entry), false);
  });

  test('desktop notifications are never granted', async () => {
    const page = await mainPage(host.browser);
    assert.equal(await page.evaluate(() => Notification.requestPermission()), 'denied');
  });
});
