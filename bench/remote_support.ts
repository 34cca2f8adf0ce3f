// Remote support between two real desktop windows on one machine, the target on a 1920×1080
// display of its own: frames per second played at the supporter, glass-to-glass latency (a
// marker flipped on the target's screen until the supporter's video shows the flip), and the
// target's processor use while it streams. Screenshots taken back to back (the client's pace)
// beside one screenshot every 200 ms, each for the same time in the same run.
import { startStandInService } from '../e2e/browser/support.ts';
import {
  OFFLINE_ENGINE_FLAG,
  hasText,
  press,
  seedDirectPair,
  signInOnMainWindow,
  startHost,
  startXDisplay,
  waitFor,
} from '../e2e/window/support.ts';
import type { Page } from 'puppeteer-core';
import { median, row, sleep, treeCpuSeconds } from './support.ts';

const SECONDS = Number(process.env.BENCH_SECONDS ?? 60);
const FLIPS = Number(process.env.BENCH_FLIPS ?? 20);
const SCREEN = { width: 1920, height: 1080 };
const MARKER = 240;

const HOST_ENV = {
  VELMORA_STUN_SERVERS: '',
  QTWEBENGINE_CHROMIUM_FLAGS: `${OFFLINE_ENGINE_FLAG} --disable-features=WebRtcHideLocalIpsWithMdns`,
};

interface Figures {
  fps: number;
  latencyMs: number;
  cpuPercent: number;
  videoSize: string;
}

const videoSelector = '[aria-label="Remote screen"] video';

/** In the supporter's page: frames presented by the video element over `seconds`. */
function framesPerSecond({ selector, seconds }: { selector: string; seconds: number }) {
  const video = document.querySelector<HTMLVideoElement>(selector);
  if (video === null) throw new Error('no remote video');
  return new Promise<number>((resolve) => {
    let first: number | null = null;
    let last = 0;
    const onFrame = (_now: number, meta: VideoFrameCallbackMetadata) => {
      first ??= meta.presentedFrames;
      last = meta.presentedFrames;
      video.requestVideoFrameCallback(onFrame);
    };
    video.requestVideoFrameCallback(onFrame);
    setTimeout(() => resolve((last - (first ?? last)) / seconds), seconds * 1000);
  });
}

/** In the supporter's page: records when the marker's colour on the video changes. */
function watchMarker({
  selector,
  marker,
  screenWidth,
}: {
  selector: string;
  marker: number;
  screenWidth: number;
}) {
  const video = document.querySelector<HTMLVideoElement>(selector);
  if (video === null) throw new Error('no remote video');
  const canvas = document.createElement('canvas');
  const context = canvas.getContext('2d', { willReadFrequently: true });
  const seen: { at: number; white: boolean }[] = [];
  let white: boolean | null = null;
  const onFrame = (now: number) => {
    if (context !== null && video.videoWidth > 0) {
      const scale = video.videoWidth / screenWidth;
      const spot = Math.max(1, Math.round((marker / 2) * scale));
      canvas.width = video.videoWidth;
      canvas.height = video.videoHeight;
      context.drawImage(video, 0, 0);
      const [red = 0, green = 0, blue = 0] = context.getImageData(spot, spot, 1, 1).data;
      const isWhite = (red + green + blue) / 3 > 128;
      if (white !== null && isWhite !== white)
        seen.push({ at: performance.timeOrigin + now, white: isWhite });
      white = isWhite;
    }
    video.requestVideoFrameCallback(onFrame);
  };
  video.requestVideoFrameCallback(onFrame);
  Object.assign(window, { markerSeen: seen });
}

async function session(
  admin: Page,
  shared: Page,
  intervalMs: number,
  targetPid: number,
): Promise<Figures> {
  await shared.evaluate((ms) => {
    const page = window as unknown as { __VELMORA_CONFIG__?: object };
    page.__VELMORA_CONFIG__ = { ...page.__VELMORA_CONFIG__, remoteFrameIntervalMs: ms };
  }, intervalMs);
  await press(admin, 'More', 'header');
  await press(admin, 'Remote Support', '[role="menu"]');
  await press(shared, 'Allow Access');
  const videoSize = await waitFor(
    () =>
      admin.evaluate((selector) => {
        const video = document.querySelector<HTMLVideoElement>(selector);
        return video && video.videoWidth > 0
          ? `${video.videoWidth}×${video.videoHeight}`
          : undefined;
      }, videoSelector),
    'video at the supporter',
    30_000,
  );
  // A marker in the target's top-left corner, black until flipped.
  await shared.evaluate((size) => {
    const marker = document.createElement('div');
    marker.id = 'bench-marker';
    marker.style.cssText = `position:fixed;left:0;top:0;width:${String(size)}px;height:${String(size)}px;background:#000;z-index:2147483647`;
    document.body.append(marker);
  }, MARKER);
  await sleep(3000); // let the connection settle at its rate

  const cpuBefore = treeCpuSeconds(targetPid);
  const started = Date.now();
  const fps = await admin.evaluate(framesPerSecond, { selector: videoSelector, seconds: SECONDS });
  const cpuPercent =
    ((treeCpuSeconds(targetPid) - cpuBefore) / ((Date.now() - started) / 1000)) * 100;

  await admin.evaluate(watchMarker, {
    selector: videoSelector,
    marker: MARKER,
    screenWidth: SCREEN.width,
  });
  const flips: { at: number; white: boolean }[] = [];
  for (let flip = 0; flip < FLIPS; flip += 1) {
    const white = flip % 2 === 0;
    // The time the flip reached the screen: after the frame that painted it.
    const at = await shared.evaluate(
      (toWhite) =>
        new Promise<number>((resolve) => {
          const marker = document.getElementById('bench-marker');
          if (marker) marker.style.background = toWhite ? '#fff' : '#000';
          requestAnimationFrame(() =>
            requestAnimationFrame((now) => resolve(performance.timeOrigin + now)),
          );
        }),
      white,
    );
    flips.push({ at, white });
    await sleep(600 + Math.random() * 300);
  }
  const seen = await admin.evaluate(
    () => (window as unknown as { markerSeen: { at: number; white: boolean }[] }).markerSeen,
  );
  const latencies = flips.flatMap((flip) => {
    const shown = seen.find((entry) => entry.white === flip.white && entry.at >= flip.at - 50);
    return shown ? [Math.max(0, shown.at - flip.at)] : [];
  });

  await shared.evaluate(() => document.getElementById('bench-marker')?.remove());
  await press(shared, 'Stop Sharing');
  await waitFor(async () => !(await hasText(admin, 'Remote Support — ')), 'the viewer closed');
  await sleep(1000);
  return { fps, latencyMs: latencies.length ? median(latencies) : NaN, cpuPercent, videoSize };
}

const service = await startStandInService();
const display = await startXDisplay(SCREEN.width, SCREEN.height);
const supporter = await startHost({ env: HOST_ENV });
const target = await startHost({ env: { ...HOST_ENV, DISPLAY: display.name } });
try {
  await seedDirectPair(service, [{ from: 'baraka', text: 'Help?' }]);
  const admin = await signInOnMainWindow(supporter.browser, 'amina', 'chats');
  const shared = await signInOnMainWindow(target.browser, 'baraka', 'chats');
  for (const page of [admin, shared]) {
    await page.waitForSelector('[data-testid="conversation-row"]', { timeout: 20_000 });
  }
  await admin.click('[data-testid="conversation-row"]');
  await waitFor(() => hasText(admin, 'online'), 'the partner online');

  const pid = target.process.pid ?? 0;
  const continuous = await session(admin, shared, 33, pid);
  const scheduled = await session(admin, shared, 200, pid);

  const ratio = (value: number, baseline: number) => `${(value / baseline).toFixed(2)}×`;
  console.log(
    `remote support, two real windows, target display ${String(SCREEN.width)}×${String(SCREEN.height)}, ` +
      `${String(SECONDS)} s of streaming and ${String(FLIPS)} marker flips each ` +
      `(video ${continuous.videoSize} / ${scheduled.videoSize})`,
  );
  row('measure', 'back to back', 'every 200 ms', 'ratio', 'target');
  row(
    'frames per second at the supporter',
    continuous.fps.toFixed(1),
    scheduled.fps.toFixed(1),
    ratio(continuous.fps, scheduled.fps),
    '>= 30',
  );
  row(
    'glass-to-glass latency, median (ms)',
    continuous.latencyMs.toFixed(0),
    scheduled.latencyMs.toFixed(0),
    ratio(continuous.latencyMs, scheduled.latencyMs),
    '<= 150',
  );
  row(
    'target processes, CPU (% of a core)',
    continuous.cpuPercent.toFixed(0),
    scheduled.cpuPercent.toFixed(0),
    ratio(continuous.cpuPercent, scheduled.cpuPercent),
    '',
  );
} finally {
  await supporter.stop();
  await target.stop();
  await display.stop();
  await service.stop();
}
