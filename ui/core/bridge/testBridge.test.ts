import { afterEach, describe, expect, it, vi } from 'vitest';
import { COMMAND_NAMES } from './commandTable';
import {
  installTestBridge,
  installTestBridgeFromQuery,
  noScriptedAnswerText,
  type TestBridge,
} from './testBridge';

let bridge: TestBridge | undefined;

afterEach(() => {
  bridge?.uninstall();
  bridge = undefined;
});

function hostInvoke(command: string, args?: object): Promise<unknown> {
  const host = window.__VELMORA__;
  if (host === undefined) throw new Error('no bridge installed');
  return host.invoke(command, args);
}

async function rejectionOf(command: string, args?: object): Promise<unknown> {
  try {
    await hostInvoke(command, args);
  } catch (reason) {
    return reason;
  }
  throw new Error(`${command} was not refused`);
}

describe('stand-in host bridge refusals', () => {
  const move = (x: unknown, y: unknown = 0) => ({ event: { x, y } });

  it.each<[string, object | undefined, string]>([
    ['get_screenshot', {}, 'Command get_screenshot not found'],
    ['Get_Screen_Size', {}, 'Command Get_Screen_Size not found'],
    ['plugin:window|close', {}, 'Command plugin:window|close not allowed by ACL'],
    ['plugin:opener|open_path', {}, 'Command plugin:opener|open_path not allowed by ACL'],
    [
      'check_plugin_cache',
      { slug: 'pos' },
      'command check_plugin_cache missing required key version',
    ],
    ['set_window_title', undefined, 'command set_window_title missing required key title'],
    [
      'set_window_title',
      { title: undefined },
      'command set_window_title missing required key title',
    ],
    [
      'download_file',
      { attachmentId: 'a1', fileName: 'f.txt', authToken: 't' },
      'command download_file missing required key downloadUrl',
    ],
    ['inject_mouse_move', {}, 'command inject_mouse_move missing required key event'],
  ])('%s %j is refused with the exact host text', async (command, args, text) => {
    bridge = installTestBridge();
    expect(await rejectionOf(command, args)).toBe(text);
  });

  it.each<[string, object]>([
    ['inject_mouse_move', move(10.5)],
    ['inject_mouse_move', move(2147483648)],
    ['inject_mouse_move', move(-2147483649)],
    ['inject_mouse_move', move('10')],
    ['inject_mouse_move', { event: { x: 1 } }],
    ['inject_mouse_move', { event: [1, 2] }],
    ['inject_mouse_click', { event: { button: 'left', action: 'down', x: 1, y: 0.25 } }],
    ['inject_mouse_scroll', { event: { dx: null, dy: 0 } }],
    ['inject_key_event', { event: { key: 'a', code: 'KeyA', action: 1 } }],
    ['set_window_title', { title: 42 }],
    ['set_window_title', { title: null }],
    ['open_new_window', { mode: 'clone', sessionJson: {} }],
    ['set_launch_at_login', { enabled: 'true' }],
    ['set_launch_at_login', { enabled: 1 }],
  ])('%s %j is refused as invalid args naming the key', async (command, args) => {
    bridge = installTestBridge();
    const key = Object.keys(args)[Object.keys(args).length - 1];
    const reason = await rejectionOf(command, args);
    expect(typeof reason).toBe('string');
    expect(reason).toMatch(
      new RegExp(`^invalid args \`${key ?? ''}\` for command \`${command}\`: .+`),
    );
  });

  it('checks the first missing key in the order the host reads them', async () => {
    bridge = installTestBridge();
    expect(await rejectionOf('enable_biometric', { username: 'u' })).toBe(
      'command enable_biometric missing required key token',
    );
  });
});

describe('stand-in host bridge answers', () => {
  it('accepts boundary integers, extra keys, and absent or null optional keys', async () => {
    bridge = installTestBridge({
      answers: {
        inject_mouse_move: null,
        capture_screen_frame: 'AAAA',
        remove_plugin_cache: null,
        open_new_window: 'velmora-0123456789abcdef',
      },
    });
    await expect(
      hostInvoke('inject_mouse_move', { event: { x: -2147483648, y: 2147483647 } }),
    ).resolves.toBeNull();
    await expect(hostInvoke('inject_mouse_move', { event: { x: 10, y: 20 } })).resolves.toBeNull();
    await expect(hostInvoke('capture_screen_frame', { extra: true })).resolves.toBe('AAAA');
    await expect(hostInvoke('remove_plugin_cache', { slug: 'pos' })).resolves.toBeNull();
    await expect(hostInvoke('open_new_window', { mode: 'fresh', sessionJson: null })).resolves.toBe(
      'velmora-0123456789abcdef',
    );
  });

  it('ignores record fields the host does not declare', async () => {
    bridge = installTestBridge({ answers: { inject_key_event: null } });
    await expect(
      hostInvoke('inject_key_event', {
        event: { key: 'a', code: 'KeyA', action: 'down', modifiers: ['ctrl'] },
      }),
    ).resolves.toBeNull();
  });

  it('answers from functions of the arguments, and rejects with their error text', async () => {
    bridge = installTestBridge();
    bridge.respond('check_plugin_cache', (args) => `/cache/${args.slug}/${args.version}`);
    bridge.fail('get_screen_size', 'system_profiler failed: exit status 1');
    await expect(hostInvoke('check_plugin_cache', { slug: 'pos', version: '1.2.0' })).resolves.toBe(
      '/cache/pos/1.2.0',
    );
    expect(await rejectionOf('get_screen_size')).toBe('system_profiler failed: exit status 1');
  });

  it('refuses a valid call with no scripted answer, naming the command', async () => {
    bridge = installTestBridge();
    for (const command of COMMAND_NAMES.filter((name) => !name.startsWith('inject_'))) {
      const reason = await rejectionOf(command, {
        title: 't',
        mode: 'fresh',
        path: 'p',
        slug: 's',
        version: 'v',
        token: 't',
        userId: 'u',
        username: 'n',
        attachmentId: 'a',
        fileName: 'f',
        downloadUrl: 'd',
        authToken: 'a',
        sourcePath: 's',
        defaultName: 'd',
        content: 'c',
        filename: 'f',
        bundleUrl: 'b',
        enabled: true,
      });
      expect(reason).toBe(noScriptedAnswerText(command));
    }
  });

  it('lets the opener command through with a null answer', async () => {
    bridge = installTestBridge();
    await expect(
      hostInvoke('plugin:opener|open_url', { url: 'https://example.org' }),
    ).resolves.toBeNull();
  });

  it('records every call in order with JSON copies of the arguments', async () => {
    bridge = installTestBridge({ answers: { set_window_title: null } });
    const args = { title: 'Velmora — ada', dropped: undefined };
    await hostInvoke('set_window_title', args);
    await rejectionOf('nope', { a: 1 });
    args.title = 'changed later';

    expect(bridge.calls).toEqual([
      { command: 'set_window_title', args: { title: 'Velmora — ada' } },
      { command: 'nope', args: { a: 1 } },
    ]);
    expect(bridge.callsOf('nope')).toHaveLength(1);
    bridge.clearCalls();
    expect(bridge.calls).toHaveLength(0);
  });

  it('exposes the window label and restores the previous bridge when removed', () => {
    const hostBridge = { invoke: () => Promise.resolve(null), windowLabel: 'main' };
    window.__VELMORA__ = hostBridge;
    const standIn = installTestBridge({ windowLabel: 'velmora-00000000000000ff' });
    expect(window.__VELMORA__.windowLabel).toBe('velmora-00000000000000ff');
    standIn.uninstall();
    expect(window.__VELMORA__).toBe(hostBridge);
    delete window.__VELMORA__;
  });
});

describe('installing the stand-in from the page address', () => {
  afterEach(() => {
    window.__velmoraTestBridge?.uninstall();
    delete window.__velmoraTestBridge;
    delete window.__velmoraTestBridgeAnswers;
    delete window.__VELMORA__;
  });

  it('installs only when asked, with the label and answers the test prepared', async () => {
    vi.spyOn(console, 'info').mockImplementation(() => undefined);
    expect(installTestBridgeFromQuery('?testBridge=0')).toBeNull();
    expect(window.__VELMORA__).toBeUndefined();

    window.__velmoraTestBridgeAnswers = { is_biometric_available: true };
    const installed = installTestBridgeFromQuery('?testBridge=1&windowLabel=velmora-0a');

    expect(installed).not.toBeNull();
    expect(window.__velmoraTestBridge).toBe(installed);
    expect(window.__VELMORA__?.windowLabel).toBe('velmora-0a');
    await expect(hostInvoke('is_biometric_available')).resolves.toBe(true);
  });

  it('never replaces a bridge the host injected', () => {
    const hostBridge = { invoke: () => Promise.resolve(null), windowLabel: 'main' };
    window.__VELMORA__ = hostBridge;
    expect(installTestBridgeFromQuery('?testBridge=1')).toBeNull();
    expect(window.__VELMORA__).toBe(hostBridge);
  });
});
