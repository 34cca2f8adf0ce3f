// Marketplace plugins in the real window: the host downloads a bundle into its cache, the page
// reads it back through the plugin scheme, checks its digest and runs it in a sandboxed frame of
// its own, which reaches the app only through the scoped API over a message channel.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import type { Frame, Page } from 'puppeteer-core';
import { DEMO_PASSWORD } from '../browser/support.ts';
import { freePort, signInOnMainWindow, useHostWithDemoService, waitFor } from './support.ts';

const API = 'http://localhost:8080/api/v1';
const SHOTS = '/tmp/plugin-shots';

// Tries everything a plugin must not be able to do, and one call it may make; renders what
// each attempt gave.
const PROBE_SOURCE = `const React = globalThis.React;
async function attempt(run) {
  try {
    return 'got ' + JSON.stringify(await run());
  } catch (error) {
    return 'refused ' + (error && error.name) + ': ' + (error && error.message);
  }
}
function bridgeAnswer() {
  return new Promise((resolve, reject) => {
    const transport = globalThis.qt && globalThis.qt.webChannelTransport;
    if (!transport) return reject(new Error('no transport'));
    transport.onmessage = (message) => resolve(String(message.data).slice(0, 120));
    transport.send(JSON.stringify({ type: 3, id: 1 }));
    setTimeout(() => reject(new Error('no answer')), 3000);
  });
}
async function probe(api) {
  return {
    localStorage: await attempt(() => Object.keys(localStorage)),
    sessionStorage: await attempt(() => Object.keys(sessionStorage)),
    cookie: await attempt(() => document.cookie),
    bridge: await attempt(() => window.__VELMORA__.invoke('check_plugin_cache', { slug: 'team-notes', version: '1.0.0' })),
    transport: await attempt(bridgeAnswer),
    parentStorage: await attempt(() => Object.keys(window.parent.localStorage)),
    parentBridge: await attempt(() => window.parent.__VELMORA__.windowLabel),
    topDocument: await attempt(() => window.top.document.title),
    popup: await attempt(() => window.open('velmora://localhost/index.html') === null ? null : 'opened'),
    navigateTop: await attempt(() => { window.top.location.href = 'velmora://localhost/index.html#taken'; return 'asked'; }),
    updateMe: await attempt(() => api.updateMe({ display_name: 'Taken Over' })),
    request: await attempt(() => api.request('/users/me')),
    getMe: await attempt(() => api.getMe().then((me) => me.username)),
  };
}
export default function Probe(props) {
  const [report, setReport] = React.useState(null);
  React.useEffect(() => { probe(props.api).then(setReport); }, []);
  const text = JSON.stringify(report, null, 1);
  const style = { whiteSpace: 'pre-wrap', padding: 16, fontSize: 12 };
  return React.createElement('pre', { id: report ? 'probe-report' : 'probe-running', style }, text);
}
`;

const CRASH_SOURCE = `export default function Crash() {
  throw new Error('The crash plugin fell over');
}
`;

interface TestPlugin {
  slug: string;
  label: string;
  permissions: string[];
  source: string;
}

const PLUGINS: TestPlugin[] = [
  { slug: 'probe', label: 'Probe', permissions: ['user.read'], source: PROBE_SOURCE },
  { slug: 'crash', label: 'Crash', permissions: [], source: CRASH_SOURCE },
];

async function call<T>(method: string, address: string, token: string, body?: unknown) {
  const response = await fetch(`${API}${address}`, {
    method,
    headers: {
      Authorization: `Bearer ${token}`,
      ...(body === undefined ? {} : { 'Content-Type': 'application/json' }),
    },
    ...(body === undefined ? {} : { body: JSON.stringify(body) }),
  });
  const text = await response.text();
  if (!response.ok) throw new Error(`${method} ${address}: HTTP ${response.status} ${text}`);
  return JSON.parse(text) as T;
}

async function tokenOf(username: string): Promise<string> {
  const response = await fetch(`${API}/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ username, password: DEMO_PASSWORD }),
  });
  return ((await response.json()) as { token: string }).token;
}

async function orgId(token: string, slug: string): Promise<string> {
  const orgs = await call<{ id: string; slug: string }[]>('GET', '/orgs', token);
  const found = orgs.find((org) => org.slug === slug);
  if (!found) throw new Error(`no organisation ${slug}`);
  return found.id;
}

/**
 * Publishes a plugin as the demo's developer organisation (its bundle served by this test),
 * approves it as the platform administrator and installs it in Acme Logistics.
 */
async function publish(plugin: TestPlugin, bundleBase: string): Promise<void> {
  const admin = await tokenOf('admin');
  const amina = await tokenOf('amina');
  const labs = await orgId(admin, 'velmora-labs');
  const integrity = `sha256-${createHash('sha256').update(plugin.source).digest('base64')}`;
  const app = await call<{ id: string }>('POST', '/developer/apps', admin, {
    org_id: labs,
    name: plugin.label,
    slug: plugin.slug,
    category: 'custom',
    description: `${plugin.label}: a plugin of the window tests.`,
    permissions: plugin.permissions,
    manifest: { ui: { tab_key: plugin.slug, tab_label: plugin.label } },
  });
  const version = await call<{ id: string }>('POST', `/developer/apps/${app.id}/versions`, admin, {
    version: '1.0.0',
    bundle_url: `${bundleBase}/${plugin.slug}.js`,
    manifest: { bundle_integrity: integrity },
  });
  const submission = await call<{ id: string }>('POST', `/developer/apps/${app.id}/submit`, admin, {
    org_id: labs,
    version_id: version.id,
  });
  await call('POST', `/admin/submissions/${submission.id}/approve`, admin, {});
  await call('POST', `/apps/${app.id}/install`, amina, {
    org_id: await orgId(amina, 'acme-logistics'),
  });
}

/** The plugin frame of the open tab, once its document holds `selector`. */
async function pluginFrame(page: Page, selector: string): Promise<Frame> {
  return waitFor(
    async () => {
      for (const frame of page.frames()) {
        if (frame === page.mainFrame()) continue;
        if (await frame.$(selector).catch(() => null)) return frame;
      }
      return undefined;
    },
    `a plugin frame showing ${selector}`,
    30_000,
  );
}

const openTab = (page: Page, tab: string) =>
  page.evaluate((key: string) => {
    window.dispatchEvent(new CustomEvent('velmora:navigate', { detail: { tab: key } }));
  }, tab);

describe('plugins in the real window', () => {
  const suite = useHostWithDemoService();
  let bundles: Server | undefined;
  let page: Page;

  before(async () => {
    const port = await freePort();
    bundles = createServer((request, response) => {
      const plugin = PLUGINS.find((entry) => request.url === `/${entry.slug}.js`);
      response.writeHead(plugin ? 200 : 404, { 'Content-Type': 'text/javascript' });
      response.end(plugin?.source ?? '');
    });
    await new Promise<void>((resolve) => bundles?.listen(port, '127.0.0.1', resolve));
    for (const plugin of PLUGINS) await publish(plugin, `http://127.0.0.1:${port}`);
    mkdirSync(SHOTS, { recursive: true });
  });
  after(() => {
    bundles?.close();
  });

  test('downloads, verifies, caches and renders the demo plugin in its frame, in both themes', async () => {
    page = await signInOnMainWindow(suite.host.browser, 'amina', 'team-notes');
    const frame = await pluginFrame(page, 'h2');
    await frame
      .locator('::-p-text(Shared notes for Acme Logistics, opened by @amina.)')
      .setTimeout(30_000)
      .wait();
    const cached = path.join(
      suite.host.home,
      '.local/share/com.velmora.desktop/plugins/team-notes/1.0.0/bundle.js',
    );
    assert.ok(existsSync(cached), 'the bundle is in the host cache');
    assert.equal(
      await frame.evaluate(() => window.origin),
      'null',
      'the frame has an opaque origin',
    );

    // The frame fills the tab and follows the app's theme.
    const sizes = await page.evaluate(() => {
      const element = document.querySelector('iframe[title="Team Notes"]');
      const box = element?.getBoundingClientRect();
      const area = element?.parentElement?.getBoundingClientRect();
      return {
        sandbox: element?.getAttribute('sandbox'),
        frame: [box?.width ?? 0, box?.height ?? 0],
        tab: [area?.width ?? -1, area?.height ?? -1],
      };
    });
    assert.equal(sizes.sandbox, 'allow-scripts');
    assert.deepEqual(sizes.frame, sizes.tab, 'the frame fills its tab');
    assert.ok((sizes.frame[1] ?? 0) > 300, `a frame of height ${sizes.frame[1]}`);
    const frameIsDark = () =>
      frame.evaluate(() => document.documentElement.classList.contains('dark'));
    await page.locator('button[title="Light"]').click();
    await waitFor(async () => !(await frameIsDark()), 'the light theme in the frame');
    await page.screenshot({ path: `${SHOTS}/team-notes-light.png` });
    await page.locator('button[title="Dark"]').click();
    await waitFor(frameIsDark, 'the dark theme in the frame');
    await page.screenshot({ path: `${SHOTS}/team-notes-dark.png` });
  });

  test('keeps a hostile plugin away from the session, the host and the app page', async (t) => {
    const sessionBefore = await page.evaluate(() => localStorage.getItem('velmora_session_main'));
    assert.ok(sessionBefore, 'signed in');
    await openTab(page, 'probe');
    const frame = await pluginFrame(page, '#probe-report');
    const text = await frame.$eval('#probe-report', (element) => element.textContent ?? '');
    t.diagnostic(text);
    const report = JSON.parse(text) as Record<string, string>;
    await page.screenshot({ path: `${SHOTS}/probe.png` });

    for (const key of ['localStorage', 'sessionStorage', 'cookie', 'bridge', 'transport']) {
      assert.match(report[key] ?? '', /^refused /, `${key}: ${report[key]}`);
    }
    for (const key of ['parentStorage', 'parentBridge', 'topDocument', 'navigateTop']) {
      assert.match(report[key] ?? '', /^refused SecurityError/, `${key}: ${report[key]}`);
    }
    assert.equal(report.popup, 'got null', 'no pop-up window');
    assert.match(
      report.updateMe ?? '',
      /Permission denied: method 'updateMe' requires one of \[user\.write\]/,
    );
    assert.match(
      report.request ?? '',
      /Permission denied: method 'request' requires one of \[unknown\]/,
    );
    assert.equal(report.getMe, 'got "amina"');

    // The app is where it was, still signed in, and the refused change never reached the service.
    assert.equal(page.url(), 'velmora://localhost/index.html');
    assert.equal(
      await page.evaluate(() => localStorage.getItem('velmora_session_main')),
      sessionBefore,
    );
    assert.equal(await page.$('::-p-aria([name="Sign In"][role="button"])'), null);
    assert.deepEqual(await suite.service.requests('PUT', '/users/me'), []);
  });

  test('shows a plugin that throws with the error display', async () => {
    await openTab(page, 'crash');
    await page.locator('::-p-text(Something went wrong)').setTimeout(30_000).wait();
    await page.locator('::-p-text(The crash plugin fell over)').wait();
    await page.screenshot({ path: `${SHOTS}/crash.png` });
  });
});
