// Starts the real desktop host under the test's X display with Chromium's DevTools port open,
// and connects puppeteer-core to its pages.
import { spawn, execFile, execFileSync, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, mkdirSync, writeFileSync, chmodSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import puppeteer, { type Browser, type Page } from 'puppeteer-core';
import { DEMO_PASSWORD, startStandInService, type StandInService } from '../browser/support.ts';

export const repoRoot = path.resolve(import.meta.dirname, '..', '..');
/** Sends the engine's requests for other hosts to a closed port on this machine. */
export const OFFLINE_ENGINE_FLAG = '--proxy-server=127.0.0.1:9';

/** The stand-in service's map tiles. */
export const STANDIN_TILES = 'http://localhost:8080/api/v1/tiles/{z}/{x}/{y}.png';

export const buildBin = process.env.VELMORA_BUILD_BIN ?? path.join(repoRoot, 'build', 'bin');

export interface HostRun {
  process: ChildProcess;
  browser: Browser;
  home: string;
  openerLog: string;
  exited: Promise<number | null>;
  output: () => string;
  stop: () => Promise<void>;
}

export async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      server.close(() => {
        if (address && typeof address === 'object') resolve(address.port);
        else reject(new Error('no port'));
      });
    });
  });
}

export async function waitFor<T>(
  probe: () => Promise<T | undefined> | T | undefined,
  what: string,
  timeoutMs = 20_000,
): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let lastError: unknown;
  while (Date.now() < deadline) {
    try {
      const value = await probe();
      if (value !== undefined && value !== false) return value;
    } catch (error) {
      lastError = error;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`timed out waiting for ${what}${lastError ? `: ${String(lastError)}` : ''}`);
}

interface StartOptions {
  executable?: string;
  // Files to place under the user's data folder before start, path relative to it.
  dataFiles?: Record<string, string>;
  // Variables to set or override in the host's environment (another DISPLAY, settings).
  env?: Record<string, string>;
}

export async function startHost(options: StartOptions = {}): Promise<HostRun> {
  if (!process.env.DISPLAY) throw new Error('the real-window suite needs an X display (xvfb-run)');
  const home = mkdtempSync(path.join(tmpdir(), 'velmora-window-'));
  const dataHome = path.join(home, '.local', 'share');
  for (const [relative, content] of Object.entries(options.dataFiles ?? {})) {
    const file = path.join(dataHome, relative);
    mkdirSync(path.dirname(file), { recursive: true });
    writeFileSync(file, content);
  }
  // A stand-in system opener that records what it was asked to open.
  const binDir = path.join(home, 'bin');
  const openerLog = path.join(home, 'opened.log');
  mkdirSync(binDir);
  writeFileSync(
    path.join(binDir, 'xdg-open'),
    `#!/bin/sh\nprintf '%s\\n' "$@" >> '${openerLog}'\n`,
  );
  chmodSync(path.join(binDir, 'xdg-open'), 0o755);

  const port = await freePort();
  let output = '';
  const child = spawn(options.executable ?? path.join(buildBin, 'velmora_desktop'), [], {
    cwd: home,
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: dataHome,
      XDG_CACHE_HOME: path.join(home, '.cache'),
      XDG_CONFIG_HOME: path.join(home, '.config'),
      PATH: `${binDir}:${process.env.PATH ?? ''}`,
      QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`,
      // Tests reach nothing but this machine (the page shell links a public web font): every
      // other address goes to a closed proxy port, loopback bypasses it. The engine splits these
      // flags at spaces, so none may contain one. The engine's fake camera stands in for a
      // device; granting access stays the host's decision.
      QTWEBENGINE_CHROMIUM_FLAGS: `${OFFLINE_ENGINE_FLAG} --use-fake-device-for-media-stream`,
      // Map tiles come from the stand-in service.
      VELMORA_MAP_TILES: STANDIN_TILES,
      ...options.env,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  child.stdout?.on('data', (chunk: Buffer) => (output += chunk.toString()));
  child.stderr?.on('data', (chunk: Buffer) => (output += chunk.toString()));
  const exited = new Promise<number | null>((resolve) =>
    child.once('exit', (code) => resolve(code)),
  );

  const browser = await waitFor(
    () => puppeteer.connect({ browserURL: `http://127.0.0.1:${port}`, defaultViewport: null }),
    'the DevTools port',
  );
  const stop = async () => {
    await browser.disconnect().catch(() => undefined);
    if (child.exitCode === null) {
      child.kill('SIGTERM');
      await Promise.race([exited, new Promise((resolve) => setTimeout(resolve, 5000))]);
      if (child.exitCode === null) child.kill('SIGKILL');
    }
    rmSync(home, { recursive: true, force: true });
  };
  return { process: child, browser, home, openerLog, exited, output: () => output, stop };
}

// Starts the executable once more as the same user as a running host (same home and data
// folders) and waits for it to end: its exit status and everything it printed.
export function launchAgain(
  executable: string,
  home: string,
): Promise<{ code: number | null; output: string }> {
  return new Promise((resolve) => {
    execFile(
      executable,
      [],
      {
        cwd: home,
        timeout: 30_000,
        env: {
          ...process.env,
          HOME: home,
          XDG_DATA_HOME: path.join(home, '.local', 'share'),
          XDG_CACHE_HOME: path.join(home, '.cache'),
          XDG_CONFIG_HOME: path.join(home, '.config'),
        },
      },
      (error, stdout, stderr) => {
        resolve({ code: error ? (error.code as number | null) : 0, output: stdout + stderr });
      },
    );
  });
}

// The page whose address matches, once its bridge is in place.
export async function pageAt(browser: Browser, matches: (url: string) => boolean): Promise<Page> {
  const page = await waitFor(async () => {
    const pages = await browser.pages();
    return pages.find((candidate) => matches(candidate.url()));
  }, 'the window page');
  await page.waitForFunction(() => document.readyState === 'complete' && '__VELMORA__' in window);
  // tsx keeps function names through a `__name` helper that functions sent to the page refer to.
  await page.evaluate('globalThis.__name = globalThis.__name || ((fn) => fn)');
  return page;
}

// The page of the window with this label.
export async function pageWithLabel(browser: Browser, label: string): Promise<Page> {
  return waitFor(async () => {
    for (const candidate of await browser.pages()) {
      const own = await candidate
        .evaluate(
          () => (window as { __VELMORA__?: { windowLabel: string } }).__VELMORA__?.windowLabel,
        )
        .catch(() => undefined);
      if (own === label) {
        await candidate.waitForFunction(() => document.readyState === 'complete');
        await candidate.evaluate('globalThis.__name = globalThis.__name || ((fn) => fn)');
        return candidate;
      }
    }
    return undefined;
  }, `the window ${label}`);
}

export const mainPage = (browser: Browser) =>
  pageAt(browser, (url) => url === 'velmora://localhost/index.html');

/**
 * Signs a demo user of the stand-in service in on the main window, which then opens on `tab`;
 * answers the main window's page.
 */
export async function signInOnMainWindow(
  browser: Browser,
  username: string,
  tab: string,
): Promise<Page> {
  const page = await mainPage(browser);
  await page.evaluate((key: string) => {
    localStorage.setItem('velmora_active_tab', key);
  }, tab);
  await page.locator('::-p-aria([name="Email"][role="textbox"])').fill(username);
  await page.locator('input[type="password"]').fill(DEMO_PASSWORD);
  await page.locator('::-p-aria([name="Sign In"][role="button"])').click();
  return page;
}

// Invokes a host command from the page; settles with {ok, value} or {ok: false, error}.
export async function invoke(
  page: Page,
  command: string,
  args?: unknown,
): Promise<{ ok: true; value: unknown } | { ok: false; error: unknown }> {
  return page.evaluate(
    async (name, callArgs) => {
      try {
        return { ok: true as const, value: await window.__VELMORA__.invoke(name, callArgs) };
      } catch (error) {
        return { ok: false as const, error };
      }
    },
    command,
    args as never,
  );
}

export interface X11Window {
  id: string;
  viewable: boolean;
  title: string;
}

export function x11Windows(): X11Window[] {
  const listing = execFileSync(path.join(buildBin, 'x11_probe'), ['list'], { encoding: 'utf8' });
  return listing
    .split('\n')
    .filter(Boolean)
    .map((line) => {
      const [id = '', state = '', ...title] = line.split('\t');
      return { id, viewable: state === 'viewable', title: title.join('\t') };
    });
}

export function requestClose(windowId: string): void {
  execFileSync(path.join(buildBin, 'x11_probe'), ['close', windowId]);
}

declare global {
  interface Window {
    __VELMORA__: {
      invoke: (command: string, args?: unknown) => Promise<unknown>;
      windowLabel: string;
    };
  }
}

/**
 * Registers hooks that start the stand-in service with its demo data and then the host, once for
 * the suite, and stop both after it.
 */
export function useHostWithDemoService(): {
  readonly service: StandInService;
  readonly host: HostRun;
} {
  let service: StandInService | undefined;
  let host: HostRun | undefined;
  before(async () => {
    service = await startStandInService();
    await service.control('POST', '/control/seed', { fixture: 'demo' });
    host = await startHost();
  });
  after(async () => {
    await host?.stop();
    await service?.stop();
  });
  const started = <T>(value: T | undefined, what: string): T => {
    if (value === undefined) throw new Error(`the ${what} has not started`);
    return value;
  };
  return {
    get service() {
      return started(service, 'stand-in service');
    },
    get host() {
      return started(host, 'host');
    },
  };
}

export interface XDisplay {
  /** The value for DISPLAY, e.g. ":57". */
  name: string;
  stop: () => Promise<void>;
}

/** Starts an Xvfb display of its own (for a second desktop in one test) and waits for it. */
export async function startXDisplay(width: number, height: number): Promise<XDisplay> {
  for (let number = 50 + Math.floor(Math.random() * 40); number < 200; number += 1) {
    const socket = `/tmp/.X11-unix/X${String(number)}`;
    if (existsSync(socket) || existsSync(`/tmp/.X${String(number)}-lock`)) continue;
    const server = spawn(
      'Xvfb',
      [
        `:${String(number)}`,
        '-screen',
        '0',
        `${String(width)}x${String(height)}x24`,
        '-nolisten',
        'tcp',
      ],
      { stdio: 'ignore' },
    );
    const exited = new Promise<void>((resolve) => server.once('exit', () => resolve()));
    const up = await waitFor(
      () => existsSync(socket) || undefined,
      `Xvfb :${String(number)}`,
      10_000,
    )
      .then(() => true)
      .catch(() => false);
    if (!up) {
      server.kill('SIGKILL');
      continue;
    }
    return {
      name: `:${String(number)}`,
      stop: async () => {
        server.kill('SIGTERM');
        await Promise.race([exited, new Promise((resolve) => setTimeout(resolve, 3000))]);
      },
    };
  }
  throw new Error('no free X display number');
}

/** Clicks the button whose text (or accessible name) is exactly `name`. */
export async function press(page: Page, name: string, within = 'body'): Promise<void> {
  await waitFor(
    () =>
      page.evaluate(
        (label, scope) => {
          const button = [...document.querySelectorAll(`${scope} button`)].find(
            (candidate) =>
              candidate.textContent?.trim() === label ||
              candidate.getAttribute('aria-label') === label,
          ) as HTMLButtonElement | undefined;
          if (button === undefined || button.disabled) return undefined;
          button.click();
          return true;
        },
        name,
        within,
      ),
    `the button "${name}"`,
  );
}

/** Whether the page's visible text contains `text`. */
export const hasText = (page: Page, text: string) =>
  page.evaluate((wanted) => document.body.innerText.includes(wanted), text);

/**
 * Seeds amina and baraka (the demo password) with one direct conversation holding `messages`
 * (conversation fixture messages, oldest first).
 */
export function seedDirectPair(service: StandInService, messages: object[]): Promise<unknown> {
  return service.control('POST', '/control/seed', {
    users: [
      { username: 'amina', password: DEMO_PASSWORD, display_name: 'Amina Mushi' },
      { username: 'baraka', password: DEMO_PASSWORD, display_name: 'Baraka Mwita' },
    ],
    conversations: [{ key: 'direct', type: 'direct', members: ['baraka', 'amina'], messages }],
  });
}
