// Screen capture through the whole bridge into the page, beside capture by a screenshot program
// per frame; and the rate of pointer moves injected from the page.
import { chmodSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { evaluateInBenchHost, row } from './support.ts';

// A stand-in for the macOS screenshot tool that writes a real JPEG of the screen.
const tools = mkdtempSync(path.join(tmpdir(), 'velmora-tools-'));
writeFileSync(
  path.join(tools, 'screencapture'),
  '#!/bin/sh\nfor last; do :; done\nexec import -window root -quality 80 "jpeg:$last"\n',
);
chmodSync(path.join(tools, 'screencapture'), 0o755);

const figures = await evaluateInBenchHost<{
  size: number[];
  inProcess: number;
  tool: number;
  movesPerSecond: number;
}>(
  `(async () => {
    const invoke = window.__VELMORA__.invoke;
    const medianOf = async (command, count) => {
      const samples = [];
      for (let i = 0; i < count; i++) {
        const started = performance.now();
        const frame = await invoke(command, {});
        samples.push(performance.now() - started);
        if (typeof frame !== 'string' || !frame.startsWith('/9j/')) throw new Error('not a JPEG');
      }
      samples.sort((a, b) => a - b);
      return samples[Math.floor(samples.length / 2)];
    };
    const size = await invoke('get_screen_size', {});
    await medianOf('capture_screen_frame', 5);
    const inProcess = await medianOf('capture_screen_frame', 60);
    const tool = await medianOf('tool_capture_screen_frame', 15);
    const moves = [];
    const started = performance.now();
    for (let i = 0; i < 1000; i++) moves.push(invoke('inject_mouse_move', { event: { x: i % 1900, y: 500 } }));
    await Promise.all(moves);
    const movesPerSecond = 1000 / ((performance.now() - started) / 1000);
    return { size, inProcess, tool, movesPerSecond };
  })()`,
  { PATH: `${tools}:${process.env.PATH ?? ''}` },
);

console.log(`screen capture at ${figures.size.join('×')} and input injection, median`);
row('measure', 'in-process', 'tool/frame', 'speed-up', 'target');
row(
  'capture_screen_frame (ms)',
  figures.inProcess.toFixed(1),
  figures.tool.toFixed(1),
  `${(figures.tool / figures.inProcess).toFixed(1)}×`,
  '<= 20 ms, >= 10×',
);
row(
  'frames per second possible',
  (1000 / figures.inProcess).toFixed(0),
  (1000 / figures.tool).toFixed(1),
  '',
  '>= 30',
);
row('inject_mouse_move per second', figures.movesPerSecond.toFixed(0), '', '', '');
