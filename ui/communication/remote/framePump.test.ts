import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createFramePump, FRAME_INTERVAL_MS, type FrameImage } from './framePump';
import { testTimers } from './testFakes';

/** A host whose screenshots finish only when the test says so. */
function slowHost() {
  const pending: { resolve: (base64: string) => void; reject: (error: Error) => void }[] = [];
  const starts: number[] = [];
  const capture = vi.fn(
    () =>
      new Promise<string>((resolve, reject) => {
        starts.push(Date.now());
        pending.push({ resolve, reject });
      }),
  );
  const finish = async (result: string | Error = 'AAAA') => {
    const next = pending.shift();
    if (next === undefined) throw new Error('no capture is running');
    if (result instanceof Error) next.reject(result);
    else next.resolve(result);
    await vi.advanceTimersByTimeAsync(0);
  };
  return { capture, starts, finish, running: () => pending.length };
}

function setup(intervalMs?: number) {
  const host = slowHost();
  const drawn: FrameImage[] = [];
  const closed: string[] = [];
  const pump = createFramePump({
    capture: host.capture,
    decode: (base64) => Promise.resolve({ width: 8, height: 4, close: () => closed.push(base64) }),
    draw: (image) => drawn.push(image),
    timers: testTimers,
    now: () => Date.now(),
    intervalMs,
  });
  return { host, pump, drawn, closed };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('frame pump', () => {
  it('keeps a configured interval between capture starts', async () => {
    const { host, pump } = setup(200);
    const started = pump.start();
    await host.finish('first');
    await started;
    await vi.advanceTimersByTimeAsync(199);
    expect(host.capture).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(host.capture).toHaveBeenCalledTimes(2);
    pump.stop();
  });

  it('never overlaps captures, and starts the next at once or after the minimum interval', async () => {
    const { host, pump, drawn, closed } = setup();
    const started = pump.start();
    await host.finish('first');
    await started;
    expect(drawn).toHaveLength(1);
    expect(closed).toEqual(['first']);
    expect(pump.frameSize()).toEqual({ width: 8, height: 4 });

    // A quick frame: the next waits for the rest of the interval.
    await vi.advanceTimersByTimeAsync(FRAME_INTERVAL_MS - 1);
    expect(host.capture).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(host.capture).toHaveBeenCalledTimes(2);

    // A slow one: nothing else starts meanwhile, and the next follows it at once.
    await vi.advanceTimersByTimeAsync(500);
    expect(host.running()).toBe(1);
    expect(host.capture).toHaveBeenCalledTimes(2);
    await host.finish();
    expect(host.capture).toHaveBeenCalledTimes(3);
    expect(host.starts.slice(1)).toEqual([host.starts[1], (host.starts[1] ?? 0) + 500]);
  });

  it('skips a failed frame and carries on', async () => {
    const { host, pump, drawn } = setup();
    const started = pump.start();
    await host.finish();
    await started;
    await vi.advanceTimersByTimeAsync(FRAME_INTERVAL_MS);
    await host.finish(new Error('screencapture failed: busy'));
    await vi.advanceTimersByTimeAsync(FRAME_INTERVAL_MS);
    await host.finish();
    expect(drawn).toHaveLength(2);
    expect(host.capture).toHaveBeenCalledTimes(3);
  });

  it('rejects the start when the first frame fails, and stays stopped', async () => {
    const { host, pump } = setup();
    const started = pump.start();
    const outcome = expect(started).rejects.toThrow('permission denied');
    await host.finish(new Error('permission denied'));
    await outcome;
    await vi.advanceTimersByTimeAsync(1000);
    expect(host.capture).toHaveBeenCalledTimes(1);
  });

  it('after stop, draws nothing more and captures nothing more', async () => {
    const { host, pump, drawn, closed } = setup();
    const started = pump.start();
    await host.finish();
    await started;
    await vi.advanceTimersByTimeAsync(FRAME_INTERVAL_MS);
    pump.stop();
    await host.finish('late');
    await vi.advanceTimersByTimeAsync(1000);
    expect(drawn).toHaveLength(1);
    expect(closed).toContain('late');
    expect(host.capture).toHaveBeenCalledTimes(2);
  });
});
