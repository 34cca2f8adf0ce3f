// Remote support between two real desktop windows, each on an X display of its own: the target
// shares its screen, the supporter sees it live, and once the target enables control, the
// supporter's click on the video lands at the same point of the target's display and the keys
// typed there arrive in the target's focused field.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { startStandInService, type StandInService } from '../browser/support.ts';
import {
  hasText,
  OFFLINE_ENGINE_FLAG,
  press,
  seedDirectPair,
  signInOnMainWindow,
  startHost,
  startXDisplay,
  waitFor,
  type HostRun,
  type XDisplay,
} from './support.ts';

// Peers on one machine: host candidates only, and shown as addresses rather than mDNS names.
const HOST_ENV = {
  VELMORA_STUN_SERVERS: '',
  QTWEBENGINE_CHROMIUM_FLAGS: `${OFFLINE_ENGINE_FLAG} --disable-features=WebRtcHideLocalIpsWithMdns`,
};

describe('remote support between two real windows', () => {
  let service: StandInService;
  let display: XDisplay;
  let supporter: HostRun;
  let target: HostRun;

  before(async () => {
    service = await startStandInService();
    await seedDirectPair(service, [{ from: 'baraka', text: 'My scanner settings look wrong' }]);
    display = await startXDisplay(1280, 800);
    supporter = await startHost({ env: HOST_ENV });
    target = await startHost({ env: { ...HOST_ENV, DISPLAY: display.name } });
  });
  after(async () => {
    await supporter?.stop();
    await target?.stop();
    await display?.stop();
    await service?.stop();
  });

  test('shows the target live and drives it only once control is enabled', async () => {
    const admin = await signInOnMainWindow(supporter.browser, 'amina', 'chats');
    const shared = await signInOnMainWindow(target.browser, 'baraka', 'chats');
    for (const page of [admin, shared]) {
      await page.waitForSelector('[data-testid="conversation-row"]', { timeout: 20_000 });
    }
    // The target's window fills its display from the top-left corner (no window manager).
    const targetSize = await shared.evaluate(() => [innerWidth, innerHeight, screenX, screenY]);
    assert.deepEqual(targetSize.slice(2), [0, 0]);

    await admin.click('[data-testid="conversation-row"]');
    await waitFor(() => hasText(admin, 'online'), 'the partner shown online');
    await press(admin, 'More', 'header');
    await press(admin, 'Remote Support', '[role="menu"]');
    await waitFor(() => hasText(admin, 'Waiting for approval...'), 'the waiting card');

    await press(shared, 'Allow Access');
    await waitFor(
      () => hasText(shared, 'Your screen is being shared with Amina Mushi'),
      'the sharing banner',
    );
    const frameSize = await waitFor(
      () =>
        admin.evaluate(() => {
          const video = document.querySelector<HTMLVideoElement>(
            '[aria-label="Remote screen"] video',
          );
          return video && video.videoWidth > 0 ? [video.videoWidth, video.videoHeight] : undefined;
        }),
      'video from the target',
      30_000,
    );
    // The video may arrive scaled while the connection ramps up; its shape is the display's.
    assert.ok(
      Math.abs((frameSize[0] ?? 0) / (frameSize[1] ?? 1) - 1280 / 800) < 0.02,
      `${frameSize.join('×')}`,
    );
    assert.ok(await hasText(admin, 'View Only'));

    // Where the target's search field is, on its display and on the supporter's video.
    await shared.evaluate(() => {
      const clicks: number[][] = [];
      Object.assign(window, { clicks });
      document.addEventListener(
        'pointerdown',
        (event) => clicks.push([event.clientX, event.clientY]),
        true,
      );
    });
    const field = await shared.evaluate(() => {
      const input = document.querySelector<HTMLInputElement>(
        'input[placeholder^="Search conversations"]',
      );
      const box = input?.getBoundingClientRect();
      return box
        ? [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)]
        : null;
    });
    assert.ok(field, 'the target shows its search field');
    const onVideo = await admin.evaluate(
      (x, y) => {
        const video = document.querySelector<HTMLVideoElement>(
          '[aria-label="Remote screen"] video',
        );
        if (!video) return null;
        const box = video.getBoundingClientRect();
        const scale = Math.min(box.width / video.videoWidth, box.height / video.videoHeight);
        const left = box.left + (box.width - video.videoWidth * scale) / 2;
        const top = box.top + (box.height - video.videoHeight * scale) / 2;
        // The video shows the 1280×800 display, whatever size it travels at.
        const perPixel = (video.videoWidth * scale) / 1280;
        return [left + (x + 0.5) * perPixel, top + (y + 0.5) * perPixel];
      },
      field[0] ?? 0,
      field[1] ?? 0,
    );
    assert.ok(onVideo);
    const clicks = () =>
      shared.evaluate(() => (window as unknown as { clicks: number[][] }).clicks);

    // View only: the click and the keys change nothing on the target.
    await admin.mouse.click(onVideo[0] ?? 0, onVideo[1] ?? 0);
    await admin.keyboard.type('no');
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.deepEqual(await clicks(), []);

    await press(shared, 'Enable Control');
    await waitFor(() => hasText(shared, 'Remote control enabled'), 'control on at the target');
    await waitFor(() => hasText(admin, 'Control ON'), 'the supporter told control is on');
    await admin.mouse.click(onVideo[0] ?? 0, onVideo[1] ?? 0);
    const [landed] = await waitFor(
      async () => ((await clicks()).length > 0 ? clicks() : undefined),
      'the click on the target',
    );
    assert.ok(landed);
    assert.ok(Math.abs((landed[0] ?? 0) - (field[0] ?? 0)) <= 3, `x ${String(landed[0])}`);
    assert.ok(Math.abs((landed[1] ?? 0) - (field[1] ?? 0)) <= 3, `y ${String(landed[1])}`);
    await admin.keyboard.type('depot');
    await waitFor(
      () =>
        shared.evaluate(
          () =>
            document.querySelector<HTMLInputElement>('input[placeholder^="Search conversations"]')
              ?.value === 'depot' || undefined,
        ),
      'the typed text on the target',
    );

    await press(shared, 'Stop Sharing');
    await waitFor(async () => !(await hasText(admin, 'Remote Support — ')), 'the viewer closed');
    assert.deepEqual(await service.control('GET', '/control/remote-sessions'), []);
  });
});
