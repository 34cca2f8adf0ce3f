import { api as windowApi } from '../../core/api/client';
import { invoke } from '../../core/bridge/invoke';
import { offerBrowserDownload } from '../../core/host/browserDownload';
import type { EmailAttachment } from './types';

/**
 * Endings of files the system would run rather than show: programs, installers, scripts,
 * launchers and shortcuts. Such attachments are only ever saved, never opened.
 */
const RUNNABLE_ENDINGS = new Set([
  'action',
  'app',
  'applescript',
  'apk',
  'appimage',
  'bash',
  'bat',
  'bin',
  'cmd',
  'com',
  'command',
  'cpl',
  'csh',
  'deb',
  'desktop',
  'dll',
  'dmg',
  'dylib',
  'elf',
  'exe',
  'fish',
  'gadget',
  'htm',
  'html',
  'mht',
  'mhtml',
  'shtml',
  'svg',
  'xht',
  'xhtml',
  'hta',
  'inf',
  'ins',
  'isp',
  'jar',
  'js',
  'jse',
  'ksh',
  'lnk',
  'mjs',
  'msc',
  'msi',
  'msp',
  'mst',
  'php',
  'pif',
  'pkg',
  'pl',
  'prg',
  'ps1',
  'ps2',
  'psm1',
  'py',
  'pyc',
  'pyw',
  'rb',
  'reg',
  'rpm',
  'run',
  'scpt',
  'scptd',
  'scr',
  'sct',
  'sh',
  'shb',
  'so',
  'terminal',
  'tool',
  'url',
  'vb',
  'vbe',
  'vbs',
  'webloc',
  'workflow',
  'ws',
  'wsc',
  'wsf',
  'wsh',
  'xpi',
  'zsh',
]);

const RUNNABLE_TYPES =
  /^application\/(?:x-msdownload|x-msdos-program|x-ms-installer|x-executable|x-sh|x-shellscript|x-bat|x-csh|x-apple-diskimage|java-archive|x-java-archive|javascript|x-javascript|x-python|vnd\.microsoft\.portable-executable|x-mach-binary|x-elf)$|^text\/(?:javascript|x-shellscript|x-python|x-sh)$/i;

/** Direction overrides that make "invoice\u202Efdp.exe" read as "invoiceexe.pdf". */
const BIDI_CONTROLS = /[\u202A-\u202E\u2066-\u2069\u200E\u200F\u061C]/g;

/** Text as it is shown, without invisible direction overrides. */
export const withoutBidiControls = (text: string): string => text.replace(BIDI_CONTROLS, '');

/** The name with trailing dots and spaces gone (some systems drop them, revealing the real ending). */
const cleanEnding = (name: string): string => name.replace(/[.\s]+$/, '');

/** Whether opening the file would start a program; files without an ending count as such. */
export function isRunnableAttachment(
  file: Pick<EmailAttachment, 'file_name' | 'mime_type'>,
): boolean {
  const name = cleanEnding(withoutBidiControls(file.file_name)).toLowerCase();
  const dot = name.lastIndexOf('.');
  if (dot <= 0 || dot === name.length - 1) return true;
  if (RUNNABLE_ENDINGS.has(name.slice(dot + 1))) return true;
  return RUNNABLE_TYPES.test(file.mime_type ?? '');
}

/** A name that is safe as one file in one folder: no separators or control characters. */
export function safeFileName(name: string): string {
  const safe = cleanEnding(
    withoutBidiControls(name)
      // eslint-disable-next-line no-control-regex
      .replace(/[/\\:\u0000-\u001f\u007f]/g, '_')
      .trim(),
  );
  if (safe === '' || /^\.+$/.test(safe)) return 'attachment';
  return safe.length > 180 ? safe.slice(0, 180) : safe;
}

/** What happened to a clicked attachment. */
export type AttachmentOutcome = 'opened' | 'saved' | 'downloaded';

export interface AttachmentDeps {
  invoke: typeof invoke;
  token: () => string | null;
  fetch: typeof fetch;
  /** Offers bytes as a browser download. */
  offerDownload: (blob: Blob, name: string) => void;
}

const windowDeps: AttachmentDeps = {
  invoke,
  token: () => windowApi.token,
  fetch: (...args) => fetch(...args),
  offerDownload: offerBrowserDownload,
};

/**
 * Fetches an attachment through the host and opens it with the system's program for it; a file
 * that would run as a program is put into Downloads instead. When the host cannot do it, the
 * file is fetched here with the bearer token and offered as a browser download (never opened).
 */
export async function openMailAttachment(
  attachment: EmailAttachment,
  downloadUrl: string,
  deps: AttachmentDeps = windowDeps,
): Promise<AttachmentOutcome> {
  const fileName = safeFileName(attachment.file_name);
  try {
    const path = await deps.invoke('download_file', {
      attachmentId: attachment.id,
      fileName,
      downloadUrl,
      authToken: deps.token() ?? '',
    });
    if (isRunnableAttachment(attachment)) {
      await deps.invoke('save_file_as', { sourcePath: path, defaultName: fileName });
      return 'saved';
    }
    await deps.invoke('open_file', { path });
    return 'opened';
  } catch (error) {
    console.error('Failed to download/open attachment:', error);
  }
  const token = deps.token();
  const response = await deps.fetch(downloadUrl, {
    headers: token === null ? {} : { Authorization: `Bearer ${token}` },
  });
  if (!response.ok) throw new Error(`HTTP ${String(response.status)}`);
  deps.offerDownload(await response.blob(), fileName);
  return 'downloaded';
}
