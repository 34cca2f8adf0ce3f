// Cold start to the page shell loaded, and memory of the whole process tree with one window,
// for the desktop host beside a bare Qt WebEngine window loading an empty page.
import path from 'node:path';
import { buildBin, median, row, sleep, startWindow, treePssMiB } from './support.ts';

const runs = Number(process.env.BENCH_RUNS ?? 10);
const host = path.join(buildBin, 'velmora_desktop');
const bare = path.join(buildBin, 'bare_webengine_window');

async function measure(executable: string): Promise<{ startMs: number; pssMiB: number }> {
  const run = startWindow(executable);
  try {
    const startMs = await run.loadedAfterMs;
    await sleep(1500); // let the renderer settle before reading memory
    const pssMiB = treePssMiB(run.child.pid as number);
    return { startMs, pssMiB };
  } finally {
    await run.stop();
  }
}

const hostRuns: { startMs: number; pssMiB: number }[] = [];
const bareRuns: { startMs: number; pssMiB: number }[] = [];
await measure(host); // warm the file cache for both binaries alike
await measure(bare);
for (let i = 0; i < runs; i++) {
  // Alternate so that machine noise falls on both sides alike.
  hostRuns.push(await measure(host));
  bareRuns.push(await measure(bare));
}
const hostStart = median(hostRuns.map((r) => r.startMs));
const bareStart = median(bareRuns.map((r) => r.startMs));
const hostPss = median(hostRuns.map((r) => r.pssMiB));
const barePss = median(bareRuns.map((r) => r.pssMiB));

console.log(`start-up and memory, median of ${runs} runs each`);
row('measure', 'host', 'bare window', 'ratio', 'target');
row(
  'start to page loaded (ms)',
  hostStart.toFixed(0),
  bareStart.toFixed(0),
  (hostStart / bareStart).toFixed(2),
  '<= 1.30',
);
row(
  'process tree PSS (MiB)',
  hostPss.toFixed(0),
  barePss.toFixed(0),
  (hostPss / barePss).toFixed(2),
  '<= 1.20',
);
