import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { api } from '../../core/api/client';
import { installTestBridge, type TestBridge } from '../../core/bridge/testBridge';
import { localCopy, localFileName, openAttachment, saveAttachment } from './fileActions';
import { descriptor } from './testMessages';

const file = descriptor('att-7', 'application/pdf', 'Report.pdf');
let bridge: TestBridge;

beforeEach(() => {
  api.setToken('token-1');
  bridge = installTestBridge({
    answers: {
      get_local_file_path: null,
      download_file: ({ fileName }) => `/cache/fresh/${fileName}`,
      open_file: null,
      save_file_as: ({ defaultName }) => `/home/me/Downloads/${defaultName}`,
    },
  });
});

afterEach(() => {
  bridge.uninstall();
  api.clearToken();
});

const commands = () => bridge.calls.map((call) => call.command);

describe('file actions', () => {
  it('uses the cached copy when the host has one', async () => {
    bridge.respond('get_local_file_path', '/cache/att-7/Report.pdf');
    await openAttachment(file);
    expect(commands()).toEqual(['get_local_file_path', 'open_file']);
    expect(bridge.callsOf('get_local_file_path')[0]?.args).toEqual({
      attachmentId: 'att-7',
      fileName: 'Report.pdf',
    });
    expect(bridge.callsOf('open_file')[0]?.args).toEqual({ path: '/cache/att-7/Report.pdf' });
  });

  it('downloads with the session token when there is no cached copy', async () => {
    expect(await localCopy(file)).toBe('/cache/fresh/Report.pdf');
    expect(bridge.callsOf('download_file')[0]?.args).toEqual({
      attachmentId: 'att-7',
      fileName: 'Report.pdf',
      downloadUrl: api.getDownloadUrl('att-7'),
      authToken: 'token-1',
    });
  });

  it('saves the local copy to Downloads under the file’s name', async () => {
    expect(await saveAttachment(file)).toBe('/home/me/Downloads/Report.pdf');
    expect(commands()).toEqual(['get_local_file_path', 'download_file', 'save_file_as']);
    expect(bridge.callsOf('save_file_as')[0]?.args).toEqual({
      sourcePath: '/cache/fresh/Report.pdf',
      defaultName: 'Report.pdf',
    });
  });

  it('stops at a failed download, with the host’s text', async () => {
    bridge.fail('download_file', 'Failed to download file: HTTP 403');
    await expect(openAttachment(file)).rejects.toThrow('Failed to download file: HTTP 403');
    expect(commands()).not.toContain('open_file');
  });
});

describe('local file names', () => {
  const long = `${'ü'.repeat(150)}.tar.gz`;
  it.each([
    ['Report.pdf', 'Report.pdf'],
    ['../../etc/passwd', '.._.._etc_passwd'],
    ['C:\\temp\\a.txt', 'C:_temp_a.txt'],
    ['line\nbreak\u0000.txt', 'line_break_.txt'],
    ['  ', 'file'],
    ['..', 'file'],
    ['', 'file'],
  ])('names %j %j on this machine', (name, local) => {
    expect(localFileName(name)).toBe(local);
  });

  it('cuts a long name to 200 bytes of UTF-8, keeping the extension and whole characters', () => {
    const local = localFileName(long);
    expect(new TextEncoder().encode(local).length).toBeLessThanOrEqual(200);
    expect(local.endsWith('ü.gz')).toBe(true);
  });

  it('hands the host the safe name for downloads and saves', async () => {
    await saveAttachment(descriptor('att-9', 'text/plain', '../notes.txt'));
    expect(bridge.calls.map((call) => call.args)).toEqual([
      { attachmentId: 'att-9', fileName: '.._notes.txt' },
      expect.objectContaining({ fileName: '.._notes.txt' }),
      { sourcePath: '/cache/fresh/.._notes.txt', defaultName: '.._notes.txt' },
    ]);
  });
});
