// Serves the built interface (ui/dist) over plain HTTP and drives Debian's Chromium with
// playwright-core. Nothing here builds the interface: build it first with VELMORA_ENV=local.
import { spawn } from 'node:child_process';
import { createReadStream, existsSync, readdirSync, statSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import path from 'node:path';
import { after, afterEach, before, beforeEach } from 'node:test';
import {
  chromium,
  type Browser,
  type BrowserContext,
  type BrowserContextOptions,
  type Page,
} from 'playwright-core';

export const repoRoot = path.resolve(import.meta.dirname, '..', '..');
export const uiDist = process.env.VELMORA_UI_DIST ?? path.join(repoRoot, 'ui', 'dist');

/** What the interface puts on `window`, as seen from script evaluated in its page. */
export interface ShellWindow {
  __VELMORA__?: {
    invoke(command: string, args?: object): Promise<unknown>;
    windowLabel?: unknown;
  };
  __velmoraTestBridge?: {
    readonly calls: readonly { command: string; args: unknown }[];
    respond(command: string, answer: unknown): void;
    fail(command: string, message: string): void;
    clearCalls(): void;
  };
}

/** Fixed: the stand-in service allows this origin. */
export const SHELL_PORT = 4173;
export const SHELL_ORIGIN = `http://localhost:${SHELL_PORT}`;

const CHROMIUM = process.env.VELMORA_CHROMIUM ?? '/usr/bin/chromium';

const MEDIA_TYPES: Record<string, string> = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
  '.woff2': 'font/woff2',
};

/** Fails early, with the fix, when ui/dist is absent or was not built for `local`. */
export function assertLocalBuild(root = uiDist): void {
  const assets = path.join(root, 'assets');
  const fix = 'build it with `VELMORA_ENV=local npm run build` in ui/';
  if (!existsSync(path.join(root, 'index.html')) || !existsSync(assets)) {
    throw new Error(`${root} holds no interface build: ${fix}`);
  }
  // Only local builds carry the stand-in bridge chunk.
  if (!readdirSync(assets).some((name) => name.startsWith('testBridge-'))) {
    throw new Error(`${root} was not built for the local environment: ${fix}`);
  }
}

function resolveInside(root: string, requestPath: string): string | null {
  const resolved = path.resolve(root, `.${requestPath}`);
  const relative = path.relative(root, resolved);
  if (relative.startsWith('..') || path.isAbsolute(relative)) return null;
  return resolved;
}

function isFile(file: string | null): file is string {
  return file !== null && existsSync(file) && statSync(file).isFile();
}

/**
 * Answers like the desktop host's asset lookup: the path, then path + ".html", then
 * path + "/index.html", else the page shell.
 */
export async function startStaticServer(root = uiDist, port = SHELL_PORT): Promise<Server> {
  const server = createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let requestPath: string;
    try {
      requestPath = decodeURIComponent(new URL(request.url ?? '/', SHELL_ORIGIN).pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (requestPath.includes('\0')) {
      response.writeHead(400).end();
      return;
    }
    const candidates = [requestPath, `${requestPath}.html`, `${requestPath}/index.html`];
    const file =
      candidates.map((candidate) => resolveInside(root, candidate)).find(isFile) ??
      path.join(root, 'index.html');
    response.writeHead(200, {
      'Content-Type': MEDIA_TYPES[path.extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    if (request.method === 'HEAD') response.end();
    else createReadStream(file).pipe(response);
  });
  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  return server;
}

export async function stopServer(server: Server): Promise<void> {
  server.closeAllConnections();
  await new Promise<void>((resolve) => server.close(() => resolve()));
}

export async function launchBrowser(): Promise<Browser> {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      // Calls get the engine's fake camera and microphone, granted without a prompt.
      '--use-fake-device-for-media-stream',
      '--use-fake-ui-for-media-stream',
      // Tests talk to this machine only: every other host name fails to resolve.
      '--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE localhost',
    ],
  });
}

function isLocalAddress(url: URL): boolean {
  return (
    url.protocol === 'data:' ||
    url.protocol === 'blob:' ||
    ['localhost', '127.0.0.1', '[::1]'].includes(url.hostname)
  );
}

export interface ShellPage {
  context: BrowserContext;
  page: Page;
  /** Uncaught exceptions thrown in the page. */
  pageErrors: Error[];
  /** Console messages as "type: text". */
  consoleMessages: string[];
  /** Requests the page tried to send off this machine (refused). */
  blockedRequests: string[];
  close: () => Promise<void>;
}

export interface ShellPageOptions extends BrowserContextOptions {
  /** Value of `velmora_theme` in local storage before the page loads; null leaves it unset. */
  storedTheme?: string | null;
  /** Refuse the interface's scripts, leaving only what the page shell does by itself. */
  withoutInterfaceScripts?: boolean;
}

export async function openShellPage(
  browser: Browser,
  { storedTheme = null, withoutInterfaceScripts = false, ...contextOptions }: ShellPageOptions = {},
): Promise<ShellPage> {
  const context = await browser.newContext(contextOptions);
  const blockedRequests: string[] = [];
  await context.route(
    (url) => !isLocalAddress(url),
    async (route) => {
      blockedRequests.push(route.request().url());
      await route.abort('blockedbyclient');
    },
  );
  if (withoutInterfaceScripts) {
    await context.route(`${SHELL_ORIGIN}/assets/*.js`, (route) => route.abort('blockedbyclient'));
  }
  if (storedTheme !== null) {
    await context.addInitScript((theme: string) => {
      window.localStorage.setItem('velmora_theme', theme);
    }, storedTheme);
  }
  // The test runner's compiler wraps named functions in a `__name` helper that the page lacks;
  // functions sent to `page.evaluate` need it there too.
  await context.addInitScript('globalThis.__name = globalThis.__name || ((fn) => fn);');
  const page = await context.newPage();
  const pageErrors: Error[] = [];
  const consoleMessages: string[] = [];
  page.on('pageerror', (error) => pageErrors.push(error));
  page.on('console', (message) => consoleMessages.push(`${message.type()}: ${message.text()}`));
  return {
    context,
    page,
    pageErrors,
    consoleMessages,
    blockedRequests,
    close: () => context.close(),
  };
}

/** Password of the stand-in service's demo accounts. */
export const DEMO_PASSWORD = 'velmora-demo';

/** Fills and sends the sign-in form of the page. */
export async function signIn(page: Page, name: string, password = DEMO_PASSWORD): Promise<void> {
  await page.getByLabel('Email').fill(name);
  await page.getByLabel('Password', { exact: true }).fill(password);
  await page.getByRole('button', { name: 'Sign In' }).click();
}

/**
 * Opens an installed app from the workspace's sidebar, or from "More Apps" when the sidebar has no
 * room for it.
 */
export async function openApp(page: Page, name: string): Promise<void> {
  const workspace = page.getByRole('navigation', { name: 'Workspace' });
  await workspace.getByRole('button', { name: 'More Apps' }).waitFor();
  const inSidebar = workspace.getByRole('button', { name, exact: true });
  if ((await inSidebar.count()) > 0) {
    await inSidebar.click();
    return;
  }
  await workspace.getByRole('button', { name: 'More Apps' }).click();
  await page.getByRole('dialog', { name: 'Installed Apps' }).getByRole('button', { name }).click();
}

// ---- The stand-in Velmora service ----

export const STANDIN_DIR = path.join(repoRoot, 'standin-service');
export const CONTROL_ORIGIN = 'http://localhost:18099';

/** A call the stand-in service answered, as its control interface logs it. */
export interface LoggedRequest {
  method: string;
  /** Path with the query string. */
  url: string;
  status: number;
  /** JSON body as received, secrets masked. */
  body: unknown;
}

export interface StandInService {
  /** Calls the control interface; fails on any status outside 2xx. */
  control<T = unknown>(method: string, path: string, body?: unknown): Promise<T>;
  /** The calls answered so far with this method to an address containing `address`, oldest first. */
  requests(method: string, address: string): Promise<LoggedRequest[]>;
  /** The account's verification or recovery codes, newest last. */
  codesFor(email: string, purpose: string): Promise<string[]>;
  /** Creates verified accounts; answers each with its id (and a token when signed in). */
  seedUsers(
    ...users: { username: string; password: string; email?: string; sign_in?: boolean }[]
  ): Promise<Record<string, { id: string; username: string; email: string; token?: string }>>;
  reset(): Promise<void>;
  stop(): Promise<void>;
  /** What the service printed, for failure reports. */
  output(): string;
}

async function controlCall<T>(method: string, path: string, body?: unknown): Promise<T> {
  // The control interface takes JSON only, so even a write without a body says it is JSON.
  const response = await fetch(`${CONTROL_ORIGIN}${path}`, {
    method,
    ...(body === undefined && method === 'GET'
      ? {}
      : { headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body ?? {}) }),
  });
  const text = await response.text();
  if (!response.ok) throw new Error(`control ${method} ${path}: HTTP ${response.status} ${text}`);
  return (text === '' ? undefined : JSON.parse(text)) as T;
}

/**
 * Starts the stand-in service on its default ports with in-memory storage and waits for its
 * control interface. Fails with the reason when the ports are taken or the start fails.
 */
export async function startStandInService(): Promise<StandInService> {
  if (!existsSync(path.join(STANDIN_DIR, 'node_modules'))) {
    throw new Error('standin-service has no dependencies: run `npm ci` in standin-service/');
  }
  try {
    await controlCall('GET', '/control/health');
    throw new Error(`a service already answers on ${CONTROL_ORIGIN}: stop it first`);
  } catch (error) {
    if (error instanceof Error && error.message.startsWith('a service already')) throw error;
  }
  const child = spawn(process.execPath, ['--import', 'tsx', 'src/main.ts'], {
    cwd: STANDIN_DIR,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  child.stdout.on('data', (chunk: Buffer) => (output += chunk.toString()));
  child.stderr.on('data', (chunk: Buffer) => (output += chunk.toString()));
  const exited = new Promise<void>((resolve) => child.once('exit', () => resolve()));

  const deadline = Date.now() + 30_000;
  for (;;) {
    if (child.exitCode !== null) {
      throw new Error(`the stand-in service exited (${child.exitCode}):\n${output}`);
    }
    try {
      await controlCall('GET', '/control/health');
      break;
    } catch {
      if (Date.now() > deadline) {
        child.kill('SIGTERM');
        throw new Error(`the stand-in service did not start in 30 s:\n${output}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  }

  return {
    control: controlCall,
    async requests(method, address) {
      const all = await controlCall<LoggedRequest[]>('GET', '/control/requests');
      return all.filter((entry) => entry.method === method && entry.url.includes(address));
    },
    async codesFor(email, purpose) {
      const query = new URLSearchParams({ to: email, purpose }).toString();
      const mails = await controlCall<{ code?: string }[]>('GET', `/control/outbox?${query}`);
      return mails.flatMap((mail) => (mail.code ? [mail.code] : []));
    },
    async seedUsers(...users) {
      const answer = await controlCall<{
        users: Record<string, { id: string; username: string; email: string; token?: string }>;
      }>('POST', '/control/seed', { users });
      return answer.users;
    },
    reset: () => controlCall('POST', '/control/reset'),
    async stop() {
      if (child.exitCode === null) child.kill('SIGTERM');
      await exited;
    },
    output: () => output,
  };
}

/** Waits until `check` holds, polling; fails with `what` after the time limit. */
export async function eventually(
  what: string,
  check: () => boolean | Promise<boolean>,
  timeoutMs = 10_000,
): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error(`timed out waiting until ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// ---- A suite against the stand-in service ----

export interface StandInSuite {
  readonly service: StandInService;
  /**
   * Opens the interface at `path` in a fresh browser context, closed after the test; `init` runs
   * before the page loads.
   */
  openPage(path?: string, init?: (page: Page) => Promise<unknown>): Promise<ShellPage>;
}

/**
 * Registers the hooks of a suite that drives the interface against the stand-in service: one
 * static server, service and browser for the file; an empty service (or the demo data) before
 * each test; the test's pages closed after it.
 */
export function useStandInSuite({ demoData = false }: { demoData?: boolean } = {}): StandInSuite {
  let server: Server | undefined;
  let service: StandInService | undefined;
  let browser: Browser | undefined;
  const opened: ShellPage[] = [];
  const started = <T>(value: T | undefined, what: string): T => {
    if (value === undefined) throw new Error(`the suite's ${what} has not started`);
    return value;
  };

  before(async () => {
    assertLocalBuild();
    server = await startStaticServer();
    service = await startStandInService();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await service?.stop();
    if (server) await stopServer(server);
  });
  beforeEach(async () => {
    const current = started(service, 'service');
    await current.reset();
    if (demoData) await current.control('POST', '/control/seed', { fixture: 'demo' });
  });
  afterEach(async () => {
    for (const shell of opened.splice(0)) await shell.close();
  });

  return {
    get service() {
      return started(service, 'service');
    },
    async openPage(pagePath = '/', init) {
      const shell = await openShellPage(started(browser, 'browser'));
      opened.push(shell);
      await init?.(shell.page);
      await shell.page.goto(`${SHELL_ORIGIN}${pagePath}`, { waitUntil: 'load' });
      return shell;
    },
  };
}
