import { afterEach, describe, expect, it, vi } from 'vitest';
import { installTestBridge, type TestBridge } from '../../core/bridge/testBridge';
import { downloadExport, exportFileName, exportText } from './exportChat';
import { descriptor, fileMessage, testMessage } from './testMessages';

const local = (iso: string) => new Date(iso).toLocaleString();

describe('exportText', () => {
  it('writes a heading, then one line per message in the order given', () => {
    const now = new Date('2026-03-10T15:30:00.000Z');
    const names: Record<string, string> = { u2: 'Amina Said' };
    const messages = [
      testMessage('Amina joined the group', { message_type: 'system', sender_id: 'u2' }),
      testMessage('Hello!\nSecond line', { sender_id: 'me', at: 1000 }),
      testMessage('Hi', { sender_id: 'u2', at: 2000 }),
      testMessage('Who is this?', { sender_id: 'ghost', at: 3000 }),
      testMessage(JSON.stringify({ lat: 52.52, lng: 13.405, label: 'Alexanderplatz' }), {
        sender_id: 'u2',
        at: 4000,
      }),
      fileMessage(descriptor('f1', 'application/pdf', 'Plan Q3.pdf', 48213), { at: 5000 }),
      testMessage('{"note": "not a file"}', { sender_id: 'me', at: 6000 }),
    ];
    const text = exportText('Team', messages, (id) => names[id], 'me', now);
    const at = (index: number) => local(messages[index]?.created_at ?? '');
    expect(text.split('\n')).toEqual([
      'Chat Export: Team',
      `Exported: ${now.toLocaleString()}`,
      '='.repeat(50),
      '',
      `--- Amina joined the group (${at(0)}) ---`,
      `[${at(1)}] You: Hello!`,
      'Second line',
      `[${at(2)}] Amina Said: Hi`,
      `[${at(3)}] User: Who is this?`,
      `[${at(4)}] Amina Said: 📍 Location: Alexanderplatz (52.52, 13.405)`,
      `[${at(5)}] User: 📎 [file] Plan Q3.pdf (48213 bytes)`,
      `[${at(6)}] You: {"note": "not a file"}`,
    ]);
  });
});

describe('exportFileName', () => {
  it.each([
    ['A/B Team', 'Velmora-A_B_Team-2026-12-16.txt'],
    ['Équipe #1', 'Velmora-_quipe__1-2026-12-16.txt'],
    ['plain', 'Velmora-plain-2026-12-16.txt'],
  ])('names the export of %s %s by the local date', (title, name) => {
    expect(exportFileName(title, new Date(2026, 11, 16, 23, 59))).toBe(name);
  });
});

describe('downloadExport', () => {
  let bridge: TestBridge | undefined;
  afterEach(() => {
    bridge?.uninstall();
    bridge = undefined;
  });

  it('has the desktop host write the file into Downloads', async () => {
    bridge = installTestBridge({
      answers: { save_text_to_downloads: ({ filename }) => `/home/me/Downloads/${filename}` },
    });
    const path = await downloadExport('A/B Team', 'text', new Date(2026, 11, 16));
    expect(bridge.callsOf('save_text_to_downloads')).toEqual([
      {
        command: 'save_text_to_downloads',
        args: { content: 'text', filename: 'Velmora-A_B_Team-2026-12-16.txt' },
      },
    ]);
    expect(path).toBe('/home/me/Downloads/Velmora-A_B_Team-2026-12-16.txt');
  });

  it('offers the file as a download in a plain browser, then lets go of it', async () => {
    vi.useFakeTimers();
    URL.createObjectURL = vi.fn(() => 'blob:export/1');
    const revoke = vi.fn();
    URL.revokeObjectURL = revoke;
    const clicked: HTMLAnchorElement[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      clicked.push(this);
    });
    expect(await downloadExport('Team', 'hello', new Date(2026, 0, 2))).toBeNull();
    expect(clicked).toHaveLength(1);
    expect(clicked[0]?.download).toBe('Velmora-Team-2026-01-02.txt');
    expect(clicked[0]?.href).toBe('blob:export/1');
    expect(clicked[0]?.isConnected).toBe(false);
    expect(revoke).not.toHaveBeenCalled();
    vi.runAllTimers();
    vi.useRealTimers();
    expect(revoke).toHaveBeenCalledWith('blob:export/1');
  });
});
