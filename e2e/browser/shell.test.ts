// The interface's page shell in Debian's Chromium: first paint, design tokens, theme control,
// and the stand-in host bridge of local builds.
import assert from 'node:assert/strict';
import type { Server } from 'node:http';
import { after, before, describe, it } from 'node:test';
import type { Browser } from 'playwright-core';
import {
  SHELL_ORIGIN,
  assertLocalBuild,
  launchBrowser,
  openShellPage,
  startStaticServer,
  stopServer,
  type ShellPageOptions,
  type ShellWindow,
} from './support.js';

let server: Server;
let browser: Browser;

before(async () => {
  assertLocalBuild();
  server = await startStaticServer();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  if (server) await stopServer(server);
});

async function withPage<T>(
  options: ShellPageOptions,
  path: string,
  body: (shell: Awaited<ReturnType<typeof openShellPage>>) => Promise<T>,
): Promise<T> {
  const shell = await openShellPage(browser, options);
  try {
    await shell.page.goto(`${SHELL_ORIGIN}${path}`, { waitUntil: 'load' });
    return await body(shell);
  } finally {
    await shell.close();
  }
}

describe('page shell', () => {
  it('loads the hashed entry script and style sheet and mounts the interface into #root', async () => {
    await withPage({}, '/', async ({ page, pageErrors, blockedRequests }) => {
      await page.getByRole('heading', { name: 'Welcome back' }).waitFor();
      assert.equal(await page.title(), 'Velmora');
      assert.equal(await page.locator('#root').count(), 1);

      const assets = await page.evaluate(() => ({
        scripts: [...document.querySelectorAll('script[type=module]')].map(
          (script) => (script as HTMLScriptElement).src,
        ),
        styles: [...document.querySelectorAll('link[rel=stylesheet]')].map(
          (link) => (link as HTMLLinkElement).href,
        ),
        bodyClasses: document.body.className.split(/\s+/),
      }));
      assert.match(assets.scripts.join(' '), /\/assets\/index-[\w-]{8}\.js$/);
      assert.ok(assets.styles.some((href) => /\/assets\/index-[\w-]{8}\.css$/.test(href)));
      for (const name of ['bg-background', 'text-foreground', 'overflow-hidden']) {
        assert.ok(assets.bodyClasses.includes(name), `body lacks ${name}`);
      }

      const logo = page.locator('img[src*="/assets/velmora-logo-"]').first();
      assert.ok(await logo.evaluate((image: HTMLImageElement) => image.naturalWidth > 0));
      for (const title of ['Light', 'Dark', 'System']) {
        assert.equal(await page.getByRole('button', { name: title }).count(), 1);
      }
      assert.equal(await page.getByText('Something went wrong').count(), 0);
      assert.deepEqual(pageErrors, []);
      // The signature font is asked for from the web-font service without holding up the page.
      assert.ok(blockedRequests.some((url) => url.includes('Dancing+Script')));
    });
  });

  const firstPaintCases: [string | null, 'light' | 'dark', boolean][] = [
    ['dark', 'light', true],
    ['dark', 'dark', true],
    ['light', 'dark', false],
    ['system', 'dark', true],
    ['blue', 'dark', true],
    ['blue', 'light', false],
    [null, 'dark', true],
    [null, 'light', false],
  ];

  it('paints the stored theme before any interface script runs', async () => {
    await withPage({ withoutInterfaceScripts: true }, '/', async ({ page }) => {
      for (const [storedTheme, colorScheme, dark] of firstPaintCases) {
        await page.evaluate((theme) => {
          if (theme === null) localStorage.removeItem('velmora_theme');
          else localStorage.setItem('velmora_theme', theme);
        }, storedTheme);
        await page.emulateMedia({ colorScheme });
        await page.reload({ waitUntil: 'load' });
        const painted = await page.evaluate(() => ({
          dark: document.documentElement.classList.contains('dark'),
          background: getComputedStyle(document.body).backgroundColor,
          mounted: document.getElementById('root')?.childElementCount ?? -1,
        }));
        const label = `stored ${String(storedTheme)}, system ${colorScheme}`;
        assert.equal(painted.mounted, 0, `${label}: the interface script should not have run`);
        assert.equal(painted.dark, dark, label);
        assert.equal(painted.background, dark ? 'rgb(9, 9, 11)' : 'rgb(255, 255, 255)', label);
      }
    });
  });
});

describe('design tokens', () => {
  const tokenNames = [
    '--background',
    '--foreground',
    '--primary',
    '--secondary',
    '--muted-foreground',
    '--destructive',
    '--border',
    '--ring',
  ];

  const expected: Record<'light' | 'dark', Record<string, string>> = {
    light: {
      '--background': '0 0% 100%',
      '--foreground': '240 10% 3.9%',
      '--primary': '142 76% 36%',
      '--secondary': '240 4.8% 95.9%',
      '--muted-foreground': '240 3.8% 46.1%',
      '--destructive': '0 84.2% 60.2%',
      '--border': '240 5.9% 90%',
      '--ring': '142 76% 36%',
    },
    dark: {
      '--background': '240 10% 3.9%',
      '--foreground': '0 0% 98%',
      '--primary': '142 76% 36%',
      '--secondary': '240 3.7% 15.9%',
      '--muted-foreground': '240 5% 64.9%',
      '--destructive': '0 62.8% 30.6%',
      '--border': '240 3.7% 15.9%',
      '--ring': '142 76% 36%',
    },
  };

  for (const theme of ['light', 'dark'] as const) {
    it(`applies the ${theme} set to the page`, async () => {
      await withPage({ storedTheme: theme }, '/', async ({ page }) => {
        await page.getByRole('heading', { name: 'Welcome back' }).waitFor();
        const applied = await page.evaluate((names) => {
          const root = getComputedStyle(document.documentElement);
          const body = getComputedStyle(document.body);
          return {
            tokens: Object.fromEntries(
              names.map((name) => [name, root.getPropertyValue(name).trim()]),
            ),
            radiusRem: root.getPropertyValue('--radius').trim().replace(/rem$/, ''),
            background: body.backgroundColor,
            color: body.color,
            fontFamily: body.fontFamily,
          };
        }, tokenNames);
        assert.deepEqual(applied.tokens, expected[theme]);
        assert.equal(Number(applied.radiusRem), 0.5);
        assert.equal(applied.background, theme === 'dark' ? 'rgb(9, 9, 11)' : 'rgb(255, 255, 255)');
        assert.equal(applied.color, theme === 'dark' ? 'rgb(250, 250, 250)' : 'rgb(9, 9, 11)');
        // Emoji first (a face limited to emoji code points), then the system's text faces.
        assert.match(applied.fontFamily, /^"Velmora Emoji", system-ui, -apple-system/);
      });
    });
  }

  it('gives native parts the theme and fits the sign-in story in a 1200 by 800 window', async () => {
    for (const theme of ['light', 'dark'] as const) {
      const viewport = { width: 1200, height: 800 };
      await withPage({ storedTheme: theme, viewport }, '/', async ({ page }) => {
        await page.getByRole('heading', { name: 'Welcome back' }).waitFor();
        const measured = await page.evaluate(() => {
          const panel = document.querySelector('aside');
          return {
            scheme: getComputedStyle(document.documentElement).colorScheme,
            panelOverflow: panel ? panel.scrollHeight - panel.clientHeight : null,
          };
        });
        assert.deepEqual(measured, { scheme: theme, panelOverflow: 0 });
      });
    }
  });
});

describe('theme control', () => {
  it('shows "System" for an unknown stored value and applies each choice at once', async () => {
    await withPage({ storedTheme: 'blue', colorScheme: 'light' }, '/', async ({ page }) => {
      const pressed = (title: string) =>
        page.getByRole('button', { name: title }).getAttribute('aria-pressed');
      const state = () =>
        page.evaluate(() => ({
          dark: document.documentElement.classList.contains('dark'),
          stored: localStorage.getItem('velmora_theme'),
        }));
      // The system's scheme change reaches the page as an event: wait for it to be applied.
      const darkBecomes = (dark: boolean) =>
        page.waitForFunction(
          (expected) => document.documentElement.classList.contains('dark') === expected,
          dark,
          { timeout: 5_000 },
        );

      await page.getByRole('heading', { name: 'Welcome back' }).waitFor();
      assert.equal(await pressed('System'), 'true');

      await page.getByRole('button', { name: 'Dark' }).click();
      assert.deepEqual(await state(), { dark: true, stored: 'dark' });
      assert.equal(await pressed('Dark'), 'true');

      // A fixed preference ignores the system's scheme.
      await page.getByRole('button', { name: 'Light' }).click();
      await page.emulateMedia({ colorScheme: 'dark' });
      await page.waitForFunction(() => matchMedia('(prefers-color-scheme: dark)').matches);
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)));
      assert.deepEqual(await state(), { dark: false, stored: 'light' });

      // "System" follows each change of the system's scheme as it happens.
      await page.getByRole('button', { name: 'System' }).click();
      assert.deepEqual(await state(), { dark: true, stored: 'system' });
      await page.emulateMedia({ colorScheme: 'light' });
      await darkBecomes(false);
      await page.emulateMedia({ colorScheme: 'dark' });
      await darkBecomes(true);
    });
  });
});

describe('stand-in host bridge', () => {
  it('is absent unless the page asks for it', async () => {
    await withPage({}, '/', async ({ page }) => {
      await page.getByRole('heading', { name: 'Welcome back' }).waitFor();
      assert.equal(
        await page.evaluate(() => typeof (window as ShellWindow).__VELMORA__),
        'undefined',
      );
    });
  });

  it('answers with the host rejection texts, scripted results, and a record of calls', async () => {
    await withPage({}, '/?testBridge=1&windowLabel=velmora-00000000000000aa', async ({ page }) => {
      await page.getByRole('heading', { name: 'Welcome back' }).waitFor();
      const outcomes = await page.evaluate(async () => {
        const shellWindow = window as ShellWindow;
        const host = shellWindow.__VELMORA__;
        const control = shellWindow.__velmoraTestBridge;
        if (!host || !control) throw new Error('stand-in bridge not installed');
        // Leave out what the sign-in screen asked the host on its own.
        control.clearCalls();
        control.respond('get_screen_size', [1920, 1080]);
        control.respond('inject_mouse_move', null);
        const attempt = (command: string, args?: object) =>
          host.invoke(command, args).then(
            (value) => ({ resolved: value }),
            (reason: unknown) => ({ rejected: reason }),
          );
        return {
          label: host.windowLabel,
          unknown: await attempt('get_screenshot'),
          misCased: await attempt('Get_Screen_Size'),
          shell: await attempt('plugin:window|close'),
          missing: await attempt('check_plugin_cache', { slug: 'pos' }),
          fraction: await attempt('inject_mouse_move', { event: { x: 10.5, y: 0 } }),
          whole: await attempt('inject_mouse_move', { event: { x: 10, y: 0 } }),
          size: await attempt('get_screen_size', { ignored: true }),
          calls: control.calls.map((call) => call.command),
        };
      });

      assert.equal(outcomes.label, 'velmora-00000000000000aa');
      assert.deepEqual(outcomes.unknown, { rejected: 'Command get_screenshot not found' });
      assert.deepEqual(outcomes.misCased, { rejected: 'Command Get_Screen_Size not found' });
      assert.deepEqual(outcomes.shell, {
        rejected: 'Command plugin:window|close not allowed by ACL',
      });
      assert.deepEqual(outcomes.missing, {
        rejected: 'command check_plugin_cache missing required key version',
      });
      assert.match(
        String((outcomes.fraction as { rejected?: unknown }).rejected),
        /^invalid args `event` for command `inject_mouse_move`: /,
      );
      assert.deepEqual(outcomes.whole, { resolved: null });
      assert.deepEqual(outcomes.size, { resolved: [1920, 1080] });
      assert.deepEqual(outcomes.calls, [
        'get_screenshot',
        'Get_Screen_Size',
        'plugin:window|close',
        'check_plugin_cache',
        'inject_mouse_move',
        'inject_mouse_move',
        'get_screen_size',
      ]);
    });
  });
});
