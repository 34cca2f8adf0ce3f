// Shared helpers for the benchmarks: process start, tree memory and medians.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { OFFLINE_ENGINE_FLAG } from '../e2e/window/support.ts';

export const buildBin =
  process.env.VELMORA_BUILD_BIN ?? path.resolve(import.meta.dirname, '..', 'build', 'bin');

export function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2
    ? (sorted[middle] ?? 0)
    : ((sorted[middle - 1] ?? 0) + (sorted[middle] ?? 0)) / 2;
}

export interface Started {
  child: ChildProcess;
  loadedAfterMs: Promise<number>;
  home: string;
  stop: () => Promise<void>;
}

// Starts an executable with a fresh home folder and resolves when it logs its first page load.
export function startWindow(executable: string, extraEnv: Record<string, string> = {}): Started {
  const home = mkdtempSync(path.join(tmpdir(), 'velmora-bench-'));
  const started = performance.now();
  const child = spawn(executable, [], {
    cwd: path.resolve(import.meta.dirname, '..'),
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: path.join(home, 'data'),
      XDG_CACHE_HOME: path.join(home, 'cache'),
      QT_LOGGING_RULES: 'velmora.window.debug=true',
      // Benchmarks reach nothing but this machine (the page shell links a public web font).
      QTWEBENGINE_CHROMIUM_FLAGS: OFFLINE_ENGINE_FLAG,
      ...extraEnv,
    },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  const loadedAfterMs = new Promise<number>((resolve, reject) => {
    let log = '';
    child.stderr?.on('data', (chunk: Buffer) => {
      log += chunk.toString();
      if (log.includes('page loaded main ok')) resolve(performance.now() - started);
    });
    child.once('exit', (code) => reject(new Error(`${executable} exited with ${code}: ${log}`)));
  });
  const stop = async () => {
    if (child.exitCode === null) {
      const exited = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGTERM');
      await Promise.race([exited, new Promise((resolve) => setTimeout(resolve, 5000))]);
      if (child.exitCode === null) child.kill('SIGKILL');
    }
    rmSync(home, { recursive: true, force: true });
  };
  loadedAfterMs.catch(() => undefined);
  return { child, loadedAfterMs, home, stop };
}

function childrenOf(pid: number): number[] {
  const found: number[] = [];
  try {
    for (const task of readdirSync(`/proc/${pid}/task`)) {
      const listed = readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim();
      for (const child of listed.split(/\s+/).filter(Boolean)) found.push(Number(child));
    }
  } catch {
    // the process ended meanwhile
  }
  return found;
}

// Proportional set size of a process and all its descendants, in MiB.
export function treePssMiB(pid: number): number {
  let totalKiB = 0;
  const pending = [pid];
  while (pending.length) {
    const current = pending.pop() as number;
    try {
      const rollup = readFileSync(`/proc/${current}/smaps_rollup`, 'utf8');
      totalKiB += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
    } catch {
      // gone
    }
    pending.push(...childrenOf(current));
  }
  return totalKiB / 1024;
}

export const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

// One line of a figures table: the figures, then the ratio and the target.
export function row(label: string, ...cells: string[]) {
  const target = cells.at(-1) ?? '';
  const ratio = cells.at(-2) ?? '';
  const figures = cells.slice(0, -2).map((cell) => cell.padStart(12));
  console.log(`${label.padEnd(34)} ${figures.join(' ')} ${ratio.padStart(8)}  ${target}`);
}

// Starts the benchmark host with its DevTools port and evaluates `script` in its window's page.
export async function evaluateInBenchHost<T>(
  script: string,
  extraEnv: Record<string, string> = {},
): Promise<T> {
  const port = 9400 + Math.floor(Math.random() * 500);
  const run = startWindow(path.join(buildBin, 'bridge_bench_host'), {
    QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`,
    ...extraEnv,
  });
  try {
    await run.loadedAfterMs;
    const browser = await puppeteer.connect({ browserURL: `http://127.0.0.1:${port}` });
    const [page] = await browser.pages();
    if (!page) throw new Error('no page');
    await page.waitForFunction(() => '__VELMORA__' in window);
    const result = (await page.evaluate(script)) as T;
    await browser.disconnect();
    return result;
  } finally {
    await run.stop();
  }
}

// Processor time (user and system) used so far by a process and all its descendants, in seconds.
export function treeCpuSeconds(pid: number): number {
  const ticksPerSecond = 100; // USER_HZ on Linux
  let ticks = 0;
  const pending = [pid];
  while (pending.length) {
    const current = pending.pop() as number;
    try {
      const stat = readFileSync(`/proc/${current}/stat`, 'utf8');
      // Fields after the command name, which is in brackets and may hold spaces.
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(fields[11] ?? 0) + Number(fields[12] ?? 0);
    } catch {
      // gone
    }
    pending.push(...childrenOf(current));
  }
  return ticks / ticksPerSecond;
}
