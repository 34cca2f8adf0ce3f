// Remote support in Debian's Chromium against the stand-in Velmora service: amina watches
// baraka's screen, whose host commands (screen size, screenshots, input) the page's test bridge
// answers and records. The peers find each other over host candidates only.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { DEMO_PASSWORD, eventually, signIn, useStandInSuite, type ShellWindow } from './support.js';

const suite = useStandInSuite();

const SCREEN = { width: 1280, height: 720 };
const FRAME = { width: 640, height: 360 };
/** One screenshot, as the host sends it: base64 JPEG text. */
const JPEG = execFileSync('convert', [
  '-size',
  `${String(FRAME.width)}x${String(FRAME.height)}`,
  'xc:#3366cc',
  'jpeg:-',
]).toString('base64');

/** No STUN server: both peers are on this machine. */
const hostCandidatesOnly = (page: Page) =>
  page.addInitScript(() => {
    Object.assign(window, { __VELMORA_CONFIG__: { stunServers: [] } });
  });

/** Baraka's host: a fixed screen whose screenshots are one JPEG; input is accepted and recorded. */
const targetHost = async (page: Page) => {
  await hostCandidatesOnly(page);
  await page.addInitScript(
    ({ jpeg, screen }) => {
      Object.assign(window, {
        __velmoraTestBridgeAnswers: {
          get_screen_size: [screen.width, screen.height],
          capture_screen_frame: jpeg,
          inject_mouse_move: null,
          inject_mouse_click: null,
          inject_mouse_scroll: null,
          inject_key_event: null,
        },
      });
    },
    { jpeg: JPEG, screen: SCREEN },
  );
};

async function signedIn(username: string, path: string, init: (page: Page) => Promise<unknown>) {
  const shell = await suite.openPage(path, init);
  await signIn(shell.page, username);
  await shell.page.getByRole('heading', { name: 'Chats', exact: true }).waitFor();
  return shell;
}

/** Opens the direct conversation with `partner` once they show as online. */
async function openConversation(page: Page, partner: string): Promise<void> {
  await page
    .getByRole('navigation', { name: 'Conversations' })
    .getByTestId('conversation-row')
    .filter({ hasText: partner })
    .click();
  await page.getByRole('heading', { name: partner, level: 2, exact: true }).waitFor();
  await page.getByTestId('header-line').getByText('online', { exact: true }).waitFor();
}

async function askForRemoteSupport(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'More', exact: true }).click();
  await page
    .getByRole('menu', { name: 'Conversation options' })
    .getByRole('menuitem', { name: 'Remote Support' })
    .click();
}

/** The host commands baraka's page sent so far, oldest first. */
const hostCalls = (page: Page, prefix: string) =>
  page.evaluate(
    (start) =>
      ((window as ShellWindow).__velmoraTestBridge?.calls ?? [])
        .filter((call) => call.command.startsWith(start))
        .map(({ command, args }) => ({ command, args })),
    prefix,
  );

const injected = (page: Page) => hostCalls(page, 'inject_');
const captures = async (page: Page) => (await hostCalls(page, 'capture_screen_frame')).length;

const openSessions = () => suite.service.control<unknown[]>('GET', '/control/remote-sessions');

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

describe('remote support between two people', () => {
  it('shares the screen once allowed, injects input only while control is on, releases held keys, ends on "Stop Sharing", and takes a declined request', async () => {
    await suite.service.control('POST', '/control/seed', {
      users: [
        { username: 'amina', password: DEMO_PASSWORD, display_name: 'Amina Mushi' },
        { username: 'baraka', password: DEMO_PASSWORD, display_name: 'Baraka Mwita' },
      ],
      conversations: [
        {
          key: 'direct',
          type: 'direct',
          members: ['amina', 'baraka'],
          messages: [{ from: 'baraka', text: 'My screen froze again' }],
        },
      ],
    });
    const amina = await signedIn('amina', '/', hostCandidatesOnly);
    const baraka = await signedIn('baraka', '/?testBridge=1', targetHost);
    const a = amina.page;
    const b = baraka.page;
    await openConversation(a, 'Baraka Mwita');
    await openConversation(b, 'Amina Mushi');

    // Asked and allowed.
    await askForRemoteSupport(a);
    const waiting = a.getByRole('status', { name: 'Waiting for approval...' });
    await waiting.getByText('Baraka Mwita needs to accept the request').waitFor();
    const request = b.getByRole('dialog', { name: 'Remote Support Request' });
    await request.getByText(/Amina Mushi\s*wants to view your screen/).waitFor();
    assert.equal(await captures(b), 0, 'nothing is captured before the request is allowed');
    await request.getByRole('button', { name: 'Allow Access' }).click();
    const banner = b.getByRole('region', { name: 'Screen sharing' });
    await banner.getByText('Your screen is being shared with Amina Mushi').waitFor();
    await waiting.waitFor({ state: 'detached' });

    // Amina sees the screenshots as a live video, pumped at 10 a second or more.
    const viewer = a.getByRole('region', { name: 'Remote support viewer' });
    await viewer.getByRole('heading', { name: 'Remote Support — Baraka Mwita' }).waitFor();
    const video = viewer.locator('video');
    const shown = () =>
      video.evaluate((element: HTMLVideoElement) => ({
        width: element.videoWidth,
        height: element.videoHeight,
        frames: element.getVideoPlaybackQuality().totalVideoFrames,
      }));
    await eventually('the frames play at their own size', async () => {
      const { width, height } = await shown();
      return width === FRAME.width && height === FRAME.height;
    });
    const [capturedBefore, playedBefore] = [await captures(b), (await shown()).frames];
    await pause(2000);
    const captured = (await captures(b)) - capturedBefore;
    const played = (await shown()).frames - playedBefore;
    assert.ok(captured >= 20, `${String(captured)} screenshots in 2 s`);
    assert.ok(played >= 20, `${String(played)} frames played in 2 s`);

    // View only: pointer and keys over the video reach baraka's host not at all.
    const badge = (text: string) => viewer.getByText(text, { exact: true });
    await badge('View Only').waitFor();
    const box = await video.boundingBox();
    assert.ok(box, 'the video is laid out');
    const centre = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    await a.mouse.move(centre.x - 50, centre.y - 30);
    await a.mouse.click(centre.x, centre.y);
    await a.keyboard.press('a');
    await a.mouse.wheel(0, 120);
    await pause(500);
    assert.deepEqual(await injected(b), []);
    assert.deepEqual(
      amina.consoleMessages.filter((line) => line.includes('[RemoteSupport]')),
      [],
      'the control messages went out on an open channel',
    );

    // Control on: a click at the video's centre lands at the screen's centre, keys go down and up.
    await banner.getByRole('button', { name: 'Enable Control' }).click();
    await banner.getByText('Remote control enabled').waitFor();
    await badge('Control ON').waitFor();
    await a.mouse.click(centre.x, centre.y);
    await a.keyboard.press('a');
    await eventually(
      'the key went down and up on baraka’s side',
      async () =>
        (await injected(b)).filter((call) => call.command === 'inject_key_event').length === 2,
    );
    const firstInput = await injected(b);
    const clicks = firstInput.filter((call) => call.command === 'inject_mouse_click');
    assert.deepEqual(
      clicks.map((call) => (call.args as { event: { action: string } }).event.action),
      ['down', 'up'],
    );
    for (const call of [
      ...clicks,
      ...firstInput.filter((entry) => entry.command === 'inject_mouse_move'),
    ]) {
      const { x, y, ...rest } = (call.args as { event: { x: number; y: number } }).event;
      assert.ok(
        Math.abs(x - SCREEN.width / 2) <= 1 && Math.abs(y - SCREEN.height / 2) <= 1,
        `${call.command} at (${String(x)}, ${String(y)}) ${JSON.stringify(rest)}`,
      );
    }
    assert.deepEqual(
      firstInput.filter((call) => call.command === 'inject_key_event').map((call) => call.args),
      [
        { event: { key: 'a', code: 'KeyA', action: 'down', modifiers: [] } },
        { event: { key: 'a', code: 'KeyA', action: 'up', modifiers: [] } },
      ],
    );
    assert.equal(firstInput.filter((call) => call.command === 'inject_mouse_scroll').length, 0);

    // A key held when baraka takes control back goes up; what follows is not injected.
    await a.keyboard.down('x');
    const keyX = (action: string) => ({
      command: 'inject_key_event',
      args: { event: { key: 'x', code: 'KeyX', action, modifiers: [] } },
    });
    await eventually(
      'x went down',
      async () => (await injected(b)).length === firstInput.length + 1,
    );
    await banner.getByRole('button', { name: 'Disable Control' }).click();
    await badge('View Only').waitFor();
    assert.deepEqual((await injected(b)).slice(firstInput.length), [keyX('down'), keyX('up')]);
    await a.keyboard.up('x');
    await a.mouse.click(centre.x + 20, centre.y + 20);
    await a.keyboard.press('b');
    await pause(500);
    assert.equal((await injected(b)).length, firstInput.length + 2);

    // Baraka stops: amina's viewer closes, the screenshots stop and the service has no session.
    await banner.getByRole('button', { name: 'Stop Sharing' }).click();
    await banner.waitFor({ state: 'detached' });
    await viewer.waitFor({ state: 'detached' });
    const capturedAtStop = await captures(b);
    await pause(300);
    assert.equal(await captures(b), capturedAtStop, 'no screenshot after the session ended');
    await eventually('no session is open', async () => (await openSessions()).length === 0);

    // A second request, declined: amina's card goes and nothing stays open.
    await askForRemoteSupport(a);
    await waiting.waitFor();
    await request.getByRole('button', { name: 'Decline' }).click();
    await request.waitFor({ state: 'detached' });
    await waiting.waitFor({ state: 'detached' });
    assert.deepEqual(await openSessions(), []);
    assert.equal(await a.getByRole('alert', { name: 'Remote Support Error' }).count(), 0);
    assert.equal(await captures(b), capturedAtStop);

    for (const shell of [amina, baraka]) {
      assert.deepEqual(shell.pageErrors, []);
      assert.deepEqual(
        shell.blockedRequests.filter((url) => !url.startsWith('https://fonts.googleapis.com/')),
        [],
      );
    }
  });
});
