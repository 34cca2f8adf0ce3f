// Remote support between two real desktop windows on one machine, the target on a 1920×1080
// display of its own: frames per second played at the supporter, glass-to-glass latency (a
// square flipped between black and white on the target's display, above every window, until the
// supporter's video shows the flip; the square also flips ten times a second while frames are
// counted, so the picture keeps changing), and the
// target's processor use while it streams. The window's own screen capture (the client's way on
// X11) beside host screenshots painted onto a canvas, back to back and one every 200 ms, each for
// the same time in the same run.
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
import { spawn } from 'node:child_process';
import path from 'node:path';
import { createInterface } from 'node:readline';
import type { Page } from 'puppeteer-core';
import { buildBin, median, row, sleep, treeCpuSeconds } from './support.ts';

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

interface Marker {
  /** Paints the square; resolves with the wall-clock time the X server had drawn it. */
  flip: (white: boolean) => Promise<number>;
  stop: () => void;
}

/** A square in the display's top-left corner, drawn by a small X client of its own. */
async function showMarker(displayName: string): Promise<Marker> {
  const child = spawn(path.join(buildBin, 'x11_probe'), ['marker', '0', '0', String(MARKER)], {
    env: { ...process.env, DISPLAY: displayName },
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const lines = createInterface({ input: child.stdout })[Symbol.asyncIterator]();
  const next = async () => {
    const line = await lines.next();
    if (line.done) throw new Error('the marker ended');
    return line.value;
  };
  if ((await next()) !== 'ready') throw new Error('the marker did not start');
  return {
    flip: async (white) => {
      child.stdin.write(white ? 'w\n' : 'b\n');
      return Number(await next());
    },
    stop: () => {
      child.stdin.end();
    },
  };
}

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
  // One pixel in the marker's middle is read from each frame: reading the whole frame would
  // load the supporter's page and add to the very delay measured.
  canvas.width = 1;
  canvas.height = 1;
  const onFrame = (now: number) => {
    if (context !== null && video.videoWidth > 0) {
      const scale = video.videoWidth / screenWidth;
      const spot = Math.max(1, Math.round((marker / 2) * scale));
      context.drawImage(video, spot, spot, 1, 1, 0, 0, 1, 1);
      const [red = 0, green = 0, blue = 0] = context.getImageData(0, 0, 1, 1).data;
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

/** How the target takes its screen; no interval keeps the client's own pace. */
interface Way {
  screenCapture: 'engine' | 'screenshots';
  remoteFrameIntervalMs?: number;
}

async function session(
  admin: Page,
  shared: Page,
  way: Way,
  marker: Marker,
  targetPid: number,
): Promise<Figures> {
  await shared.evaluate((settings) => {
    const page = window as unknown as { __VELMORA_CONFIG__?: object };
    page.__VELMORA_CONFIG__ = { ...page.__VELMORA_CONFIG__, ...settings };
  }, way);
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
  await sleep(3000); // let the connection settle at its rate

  const cpuBefore = treeCpuSeconds(targetPid);
  const started = Date.now();
  let flipping = true;
  const changes = (async () => {
    for (let white = true; flipping; white = !white) {
      await marker.flip(white);
      await sleep(100);
    }
    await marker.flip(false);
  })();
  const fps = await admin.evaluate(framesPerSecond, { selector: videoSelector, seconds: SECONDS });
  flipping = false;
  await changes;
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
    const at = await marker.flip(white);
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

  await press(shared, 'Stop Sharing');
  await waitFor(async () => !(await hasText(admin, 'Remote Support — ')), 'the viewer closed');
  await sleep(1000);
  return { fps, latencyMs: latencies.length ? median(latencies) : NaN, cpuPercent, videoSize };
}

const service = await startStandInService();
const display = await startXDisplay(SCREEN.width, SCREEN.height);
const supporter = await startHost({ env: HOST_ENV });
const target = await startHost({ env: { ...HOST_ENV, DISPLAY: display.name } });
let stopMarker: () => void = () => undefined;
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
  const marker = await showMarker(display.name);
  stopMarker = marker.stop;
  // The client's own way, screenshots at the client's pace, and one screenshot every 200 ms.
  const ways: Way[] = [
    { screenCapture: 'engine' },
    { screenCapture: 'screenshots', remoteFrameIntervalMs: 33 },
    { screenCapture: 'screenshots', remoteFrameIntervalMs: 200 },
  ];
  const results: Figures[] = [];
  for (const way of ways) results.push(await session(admin, shared, way, marker, pid));
  const [engine, screenshots, scheduled] = results as [Figures, Figures, Figures];

  const ratio = (value: number, baseline: number) => `${(value / baseline).toFixed(2)}×`;
  console.log(
    `remote support, two real windows, target display ${String(SCREEN.width)}×${String(SCREEN.height)}, ` +
      `${String(SECONDS)} s of streaming and ${String(FLIPS)} marker flips each ` +
      `(video ${engine.videoSize} / ${screenshots.videoSize} / ${scheduled.videoSize})`,
  );
  row('measure', 'window capture', 'screenshots', 'every 200 ms', 'ratio', 'target');
  const figure = (name: string, pick: (figures: Figures) => number, digits: number, goal: string) =>
    row(
      name,
      pick(engine).toFixed(digits),
      pick(screenshots).toFixed(digits),
      pick(scheduled).toFixed(digits),
      ratio(pick(engine), pick(scheduled)),
      goal,
    );
  figure('frames per second at the supporter', (f) => f.fps, 1, '>= 30');
  figure('glass-to-glass latency, median (ms)', (f) => f.latencyMs, 0, '<= 150');
  figure('target processes, CPU (% of a core)', (f) => f.cpuPercent, 0, '');
} finally {
  stopMarker();
  await supporter.stop();
  await target.stop();
  await display.stop();
  await service.stop();
}
