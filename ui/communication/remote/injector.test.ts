import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { invoke } from '../../core/bridge/invoke';
import { installTestBridge, type TestBridge } from '../../core/bridge/testBridge';
import { MAX_MESSAGE_CHARS } from './controlMessages';
import { createInputInjector, MAX_HELD_KEYS, MOTION_INTERVAL_MS } from './injector';
import { createOnceLog } from './onceLog';
import { settle, testTimers } from './testFakes';

let bridge: TestBridge;
let warn: ReturnType<typeof vi.fn<(...parts: unknown[]) => void>>;

type Size = { width: number; height: number };

function setup({ frame }: { frame: Size | null } = { frame: { width: 2880, height: 1800 } }) {
  warn = vi.fn<(...parts: unknown[]) => void>();
  const injector = createInputInjector({
    invoke,
    geometry: () => ({ frame, screen: { width: 1440, height: 900 } }),
    timers: testTimers,
    now: () => Date.now(),
    log: createOnceLog(warn),
  });
  const send = (message: object) => {
    injector.receive(JSON.stringify(message));
  };
  return { injector, send };
}

/** What reached the host, in order, as one-line summaries. */
async function injected(): Promise<string[]> {
  await settle();
  return bridge.calls.map(({ command, args }) => {
    const event = (args as { event: Record<string, unknown> }).event;
    return `${command.replace('inject_', '')} ${Object.values(event).join(',')}`;
  });
}

const keyDown = (key: string, code: string) => ({
  type: 'key_event',
  key,
  code,
  action: 'down',
  modifiers: [],
});

beforeEach(() => {
  vi.useFakeTimers();
  bridge = installTestBridge({
    answers: {
      inject_mouse_move: null,
      inject_mouse_click: null,
      inject_mouse_scroll: null,
      inject_key_event: null,
    },
  });
});
afterEach(() => {
  bridge.uninstall();
  vi.useRealTimers();
});

describe('input injection on the target', () => {
  it('injects nothing while control is off, and the next input once it is on', async () => {
    const { injector, send } = setup();
    send({ type: 'mouse_click', button: 'left', action: 'down', x: 10, y: 10 });
    send(keyDown('a', 'KeyA'));
    expect(await injected()).toEqual([]);

    injector.setEnabled(true);
    send({ type: 'mouse_move', x: 1000, y: 500, ts: 1 });
    expect(await injected()).toEqual(['mouse_move 500,250']);
  });

  it('lets go of every key and button it pressed when control goes off, once', async () => {
    const { injector, send } = setup();
    injector.setEnabled(true);
    send({ type: 'mouse_click', button: 'right', action: 'down', x: 200, y: 100 });
    send(keyDown('Shift', 'ShiftLeft'));
    send(keyDown('a', 'KeyA'));
    send({ type: 'key_event', key: 'a', code: 'KeyA', action: 'up', modifiers: [] });
    bridge.clearCalls();

    injector.setEnabled(false);
    injector.setEnabled(false);
    injector.releaseAll();
    expect(await injected()).toEqual([
      'key_event Shift,ShiftLeft,up,',
      'mouse_click right,up,100,50',
    ]);
  });

  it('clamps huge, negative and fractional positions into the screen', async () => {
    const { injector, send } = setup();
    injector.setEnabled(true);
    send({ type: 'mouse_click', button: 'left', action: 'down', x: 1e15, y: -30 });
    send({ type: 'mouse_click', button: 'left', action: 'up', x: 1001.4, y: 2.6 });
    expect(await injected()).toEqual(['mouse_click left,down,1439,0', 'mouse_click left,up,501,1']);
  });

  it('scales positions counted in a scaled-down video into the frame, and ignores bad sizes', async () => {
    const { injector, send } = setup();
    injector.setEnabled(true);
    // The connection carried the 2880×1800 frame as 720×450: a quarter of each side.
    send({
      type: 'mouse_click',
      button: 'left',
      action: 'down',
      x: 360,
      y: 225,
      video_width: 720,
      video_height: 450,
    });
    send({
      type: 'mouse_click',
      button: 'left',
      action: 'up',
      x: 719,
      y: 449,
      video_width: 720,
      video_height: 450,
    });
    send({ type: 'mouse_move', x: 1000, y: 500, ts: 1, video_width: 0, video_height: 'wide' });
    await vi.advanceTimersByTimeAsync(MOTION_INTERVAL_MS);
    expect(await injected()).toEqual([
      'mouse_click left,down,721,451',
      'mouse_click left,up,1439,899',
      'mouse_move 500,250',
    ]);
  });

  it('drops pointer input before the first frame tells the frame size', async () => {
    const { injector, send } = setup({ frame: null });
    injector.setEnabled(true);
    send({ type: 'mouse_move', x: 1, y: 1, ts: 0 });
    send({ type: 'mouse_click', button: 'left', action: 'down', x: 1, y: 1 });
    expect(await injected()).toEqual([]);
  });

  it.each([
    ['text that is not JSON', '{"type":'],
    ['a list', '[1,2]'],
    ['an unknown type', '{"type":"shell_exec","cmd":"rm"}'],
    ['a move without y', '{"type":"mouse_move","x":1}'],
    ['a move with a text position', '{"type":"mouse_move","x":"1","y":2}'],
    [
      'a click of an unknown button',
      '{"type":"mouse_click","button":"x1","action":"down","x":1,"y":1}',
    ],
    ['a click without action', '{"type":"mouse_click","button":"left","x":1,"y":1}'],
    ['a scroll without dy', '{"type":"mouse_scroll","dx":3}'],
    ['a key without key', '{"type":"key_event","code":"KeyA","action":"down"}'],
    ['a key of absurd length', JSON.stringify(keyDown('a'.repeat(33), 'KeyA'))],
    ['a key with an unknown action', '{"type":"key_event","key":"a","code":"KeyA","action":"tap"}'],
    ['an oversized message', `{"type":"mouse_move","pad":"${'x'.repeat(MAX_MESSAGE_CHARS)}"}`],
  ])('drops %s with a log line and keeps going', async (_, text) => {
    const { injector } = setup();
    injector.setEnabled(true);
    injector.receive(text);
    injector.receive(text);
    expect(await injected()).toEqual([]);
    expect(warn).toHaveBeenCalledTimes(1);

    injector.receive(JSON.stringify({ type: 'mouse_scroll', dx: 0, dy: 3 }));
    expect(await injected()).toEqual(['mouse_scroll 0,3']);
  });

  it('drops binary messages and numbers that are not finite', async () => {
    const { injector } = setup();
    injector.setEnabled(true);
    injector.receive(new ArrayBuffer(4));
    injector.receive('{"type":"mouse_move","x":1e400,"y":1}');
    expect(await injected()).toEqual([]);
    expect(warn).toHaveBeenCalledTimes(2);
  });

  it('sends at most one move per interval, the latest, and moves before a press', async () => {
    const { injector, send } = setup();
    injector.setEnabled(true);
    for (let x = 0; x < 10; x += 2) send({ type: 'mouse_move', x, y: 0, ts: 0 });
    expect(await injected()).toEqual(['mouse_move 0,0']);

    await vi.advanceTimersByTimeAsync(MOTION_INTERVAL_MS);
    expect(await injected()).toEqual(['mouse_move 0,0', 'mouse_move 4,0']);

    send({ type: 'mouse_move', x: 20, y: 20, ts: 0 });
    send({ type: 'mouse_click', button: 'left', action: 'down', x: 20, y: 20 });
    expect((await injected()).slice(2)).toEqual([
      'mouse_move 10,10',
      'mouse_click left,down,10,10',
    ]);
  });

  it('adds up wheel steps between flushes and bounds them', async () => {
    const { injector, send } = setup();
    injector.setEnabled(true);
    send({ type: 'mouse_scroll', dx: 0, dy: 5 });
    send({ type: 'mouse_scroll', dx: 1.4, dy: 7 });
    send({ type: 'mouse_scroll', dx: 0, dy: 9e9 });
    await vi.advanceTimersByTimeAsync(MOTION_INTERVAL_MS);
    expect(await injected()).toEqual(['mouse_scroll 0,5', 'mouse_scroll 1,1000']);
  });

  it('refuses a flood of presses and extra held keys, but always lets held ones go', async () => {
    const { injector, send } = setup();
    injector.setEnabled(true);
    for (let index = 0; index < MAX_HELD_KEYS + 4; index += 1) send(keyDown('k', `Key${index}`));
    const pressed = (await injected()).length;
    expect(pressed).toBe(MAX_HELD_KEYS);

    for (let index = 0; index < 500; index += 1) send(keyDown('k', 'Key0'));
    expect((await injected()).length).toBeLessThan(pressed + 100);
    bridge.clearCalls();

    injector.dispose();
    expect(await injected()).toHaveLength(MAX_HELD_KEYS);
    send(keyDown('a', 'KeyA'));
    expect(await injected()).toHaveLength(MAX_HELD_KEYS);
  });

  it('ignores the host refusing an input and goes on', async () => {
    const { injector, send } = setup();
    bridge.fail('inject_key_event', 'Failed to press key: denied');
    injector.setEnabled(true);
    send(keyDown('a', 'KeyA'));
    send({ type: 'mouse_scroll', dx: 0, dy: 1 });
    expect(await injected()).toEqual(['key_event a,KeyA,down,', 'mouse_scroll 0,1']);
  });
});
