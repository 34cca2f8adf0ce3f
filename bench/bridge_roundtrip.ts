// Round trip of a command through the bridge in the real window: a trivial call and one whose
// result is a 1 MB string.
import { evaluateInBenchHost, row } from './support.ts';

const timings = await evaluateInBenchHost<{ trivial: number; inlineLimit: number; large: number }>(
  `(async () => {
    const invoke = window.__VELMORA__.invoke;
    const time = async (size, count) => {
      const samples = [];
      for (let i = 0; i < count; i++) {
        const started = performance.now();
        const text = await invoke('bench_text', { size: String(size) });
        samples.push(performance.now() - started);
        if (text.length !== size) throw new Error('wrong result length');
      }
      samples.sort((a, b) => a - b);
      return samples[Math.floor(samples.length / 2)];
    };
    await time(1, 50);
    return { trivial: await time(1, 500), inlineLimit: await time(30000, 50), large: await time(1048576, 30) };
  })()`,
);

console.log('bridge round trip in the real window, median');
row('measure', 'ms', '', '', 'target');
row('trivial command', timings.trivial.toFixed(3), '', '', '<= 0.5 ms');
row('30 KB string result (channel)', timings.inlineLimit.toFixed(2), '', '', '');
row('1 MB string result (pulled)', timings.large.toFixed(2), '', '', '<= 15 ms');
