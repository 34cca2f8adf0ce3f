import { describe, expect, it, vi } from 'vitest';
import {
  isRunnableAttachment,
  openMailAttachment,
  safeFileName,
  type AttachmentDeps,
} from './attachments';

describe('runnable attachments', () => {
  it.each([
    ['setup.exe', null, true],
    ['Invoice.PDF.exe', 'application/pdf', true],
    ['run.sh', 'text/plain', true],
    ['launcher.desktop', null, true],
    ['tool.bat', null, true],
    ['tool.cmd', null, true],
    ['installer.msi', null, true],
    ['Thing.app', null, true],
    ['lib.jar', null, true],
    ['script.js', null, true],
    ['macro.vbs', null, true],
    ['admin.ps1', null, true],
    ['trailing.exe. ', null, true],
    ['README', 'text/plain', true],
    ['report.txt', 'application/x-msdownload', true],
    ['report.pdf', 'application/pdf', false],
    ['photo.jpeg', 'image/jpeg', false],
    ['sheet.xlsx', null, false],
  ])('%s (%s) → %s', (file_name, mime_type, runnable) => {
    expect(isRunnableAttachment({ file_name, mime_type })).toBe(runnable);
  });

  it.each([
    ['../../etc/passwd', '.._.._etc_passwd'],
    ['a\u0000b:c.txt', 'a_b_c.txt'],
    ['...', 'attachment'],
    ['  ', 'attachment'],
  ])('%j is saved as %j', (name, safe) => {
    expect(safeFileName(name)).toBe(safe);
  });
});

describe('opening an attachment', () => {
  function deps(failing: string[] = []) {
    const calls: [string, unknown][] = [];
    const invoke = vi.fn((command: string, args: unknown) => {
      calls.push([command, args]);
      if (failing.includes(command)) return Promise.reject(new Error(`${command} failed`));
      return Promise.resolve(command === 'download_file' ? '/cache/file' : null);
    });
    const offerDownload = vi.fn();
    const fetchFile = vi.fn(() => Promise.resolve(new Response('bytes', { status: 200 })));
    const value: AttachmentDeps = {
      invoke: invoke as unknown as AttachmentDeps['invoke'],
      token: () => 'tok',
      fetch: fetchFile,
      offerDownload,
    };
    return { value, calls, offerDownload, fetchFile };
  }
  const file = (file_name: string) => ({ id: 'at1', file_name, mime_type: null, size_bytes: 5 });

  it('opens a document through the host', async () => {
    const { value, calls } = deps();
    expect(await openMailAttachment(file('a.pdf'), 'http://api/dl', value)).toBe('opened');
    expect(calls).toEqual([
      [
        'download_file',
        { attachmentId: 'at1', fileName: 'a.pdf', downloadUrl: 'http://api/dl', authToken: 'tok' },
      ],
      ['open_file', { path: '/cache/file' }],
    ]);
  });

  it('saves a program instead of opening it', async () => {
    const { value, calls } = deps();
    expect(await openMailAttachment(file('setup.exe'), 'http://api/dl', value)).toBe('saved');
    expect(calls.map(([command]) => command)).toEqual(['download_file', 'save_file_as']);
  });

  it('falls back to a browser download with the bearer token', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { value, offerDownload, fetchFile } = deps(['open_file']);
    expect(await openMailAttachment(file('a.pdf'), 'http://api/dl', value)).toBe('downloaded');
    expect(fetchFile).toHaveBeenCalledWith('http://api/dl', {
      headers: { Authorization: 'Bearer tok' },
    });
    expect(offerDownload).toHaveBeenCalledWith(expect.objectContaining({ size: 5 }), 'a.pdf');
  });
});
