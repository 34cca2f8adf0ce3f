import { afterEach, describe, expect, it, vi } from 'vitest';
import { BRIDGE_MISSING_MESSAGE, HostCommandError, invoke } from './invoke';
import { installTestBridge, type TestBridge } from './testBridge';

let bridge: TestBridge | undefined;

afterEach(() => {
  bridge?.uninstall();
  bridge = undefined;
  delete window.__VELMORA__;
});

describe('invoke', () => {
  it('sends the command name and arguments and resolves with the host result', async () => {
    bridge = installTestBridge({
      answers: { get_screen_size: [1440, 900], get_local_file_path: null },
    });

    const size = await invoke('get_screen_size');
    const path = await invoke('get_local_file_path', { attachmentId: 'a1', fileName: 'x.pdf' });

    expect(size).toEqual([1440, 900]);
    expect(path).toBeNull();
    expect(bridge.calls).toEqual([
      { command: 'get_screen_size', args: {} },
      { command: 'get_local_file_path', args: { attachmentId: 'a1', fileName: 'x.pdf' } },
    ]);
  });

  it('surfaces a string rejection as an Error with exactly that message', async () => {
    bridge = installTestBridge();
    bridge.fail('inject_mouse_click', 'Failed to press button: no display');

    const attempt = invoke('inject_mouse_click', {
      event: { button: 'left', action: 'down', x: 1, y: 2 },
    });

    await expect(attempt).rejects.toBeInstanceOf(HostCommandError);
    await expect(attempt).rejects.toMatchObject({
      message: 'Failed to press button: no display',
      command: 'inject_mouse_click',
    });
  });

  it('keeps the host decoding texts unchanged', async () => {
    bridge = installTestBridge();
    await expect(invoke('inject_mouse_move', { event: { x: 10.5, y: 0 } })).rejects.toThrow(
      /^invalid args `event` for command `inject_mouse_move`: /,
    );
  });

  it.each([
    ['an Error', new Error('boom'), 'boom'],
    ['an object', { code: 7 }, '{"code":7}'],
    ['undefined', undefined, 'undefined'],
  ])('turns a rejection with %s into readable text', async (_, reason, text) => {
    window.__VELMORA__ = { invoke: () => Promise.reject(reason as Error) };
    await expect(invoke('bring_to_front')).rejects.toThrow(text);
  });

  it('catches a bridge that throws instead of rejecting', async () => {
    window.__VELMORA__ = {
      invoke: () => {
        throw new Error('channel closed');
      },
    };
    await expect(invoke('bring_to_front')).rejects.toThrow('channel closed');
  });

  it('rejects clearly when no host bridge is present', async () => {
    await expect(invoke('get_location')).rejects.toThrow(BRIDGE_MISSING_MESSAGE);
  });

  it('type-checks argument keys against the command table', () => {
    // Never run: these lines only have to compile (or fail to, where marked).
    const calls = () => [
      invoke('remove_plugin_cache', { slug: 'pos' }),
      invoke('remove_plugin_cache', { slug: 'pos', version: null }),
      invoke('open_new_window', { mode: 'fresh' }),
      invoke('inject_key_event', {
        event: { key: 'a', code: 'KeyA', action: 'up', modifiers: [] },
      }),
      // @ts-expect-error a required key is missing
      invoke('check_plugin_cache', { slug: 'pos' }),
      // @ts-expect-error coordinates are numbers
      invoke('inject_mouse_move', { event: { x: '1', y: 2 } }),
      // @ts-expect-error arguments are required for this command
      invoke('set_window_title'),
      // @ts-expect-error not a command
      invoke('Get_Screen_Size'),
    ];
    expect(calls).toBeTypeOf('function');
  });
});

describe('getWindowLabel', () => {
  async function freshGetWindowLabel() {
    vi.resetModules();
    return (await import('./invoke')).getWindowLabel;
  }

  it('reads the label once and keeps it', async () => {
    bridge = installTestBridge({ windowLabel: 'velmora-1a2b3c4d5e6f7a8b' });
    const getWindowLabel = await freshGetWindowLabel();

    expect(getWindowLabel()).toBe('velmora-1a2b3c4d5e6f7a8b');
    bridge.uninstall();
    expect(getWindowLabel()).toBe('velmora-1a2b3c4d5e6f7a8b');
  });

  it.each([
    ['no bridge', undefined],
    ['no label', { invoke: () => Promise.resolve(null) }],
    ['an empty label', { invoke: () => Promise.resolve(null), windowLabel: '' }],
  ])('falls back to "main" with %s', async (_, host) => {
    if (host) window.__VELMORA__ = host;
    const getWindowLabel = await freshGetWindowLabel();
    expect(getWindowLabel()).toBe('main');
  });
});
