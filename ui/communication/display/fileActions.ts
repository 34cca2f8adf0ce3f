import { api } from '../../core/api/client';
import { invoke } from '../../core/bridge/invoke';
import type { AttachmentDescriptor } from '../chat/types';

/** File systems take names of up to 255 bytes; this leaves room for a " (n)" the host adds. */
const LONGEST_NAME_BYTES = 200;
const utf8Length = (text: string): number => new TextEncoder().encode(text).length;

/** The longest start of `text` that fits in `bytes` bytes of UTF-8, never splitting a character. */
function cutToBytes(text: string, bytes: number): string {
  let kept = '';
  let used = 0;
  for (const character of text) {
    used += utf8Length(character);
    if (used > bytes) break;
    kept += character;
  }
  return kept;
}

/**
 * The name a shared file gets on this machine: the sender's name with path separators and
 * control characters replaced, cut to a length every file system takes (keeping a short
 * extension), and "file" when nothing usable is left.
 */
export function localFileName(name: string): string {
  // eslint-disable-next-line no-control-regex
  const safe = name.replace(/[/\\\u0000-\u001f\u007f]/g, '_').trim();
  if (safe === '' || /^\.+$/.test(safe)) return 'file';
  if (utf8Length(safe) <= LONGEST_NAME_BYTES) return safe;
  const dot = safe.lastIndexOf('.');
  const extension = dot > 0 && safe.length - dot <= 16 ? safe.slice(dot) : '';
  return (
    cutToBytes(
      safe.slice(0, safe.length - extension.length),
      LONGEST_NAME_BYTES - utf8Length(extension),
    ) + extension
  );
}

/** The path of a local copy of the file: the host's cached copy, else a fresh download. */
export async function localCopy(descriptor: AttachmentDescriptor): Promise<string> {
  const file = {
    attachmentId: descriptor.attachment_id,
    fileName: localFileName(descriptor.file_name),
  };
  const cached = await invoke('get_local_file_path', file);
  if (cached !== null && cached !== '') return cached;
  return invoke('download_file', {
    ...file,
    downloadUrl: api.getDownloadUrl(descriptor.attachment_id),
    authToken: api.token ?? '',
  });
}

/** Opens the file with the program the system picks for it. */
export async function openAttachment(descriptor: AttachmentDescriptor): Promise<void> {
  const path = await localCopy(descriptor);
  await invoke('open_file', { path });
}

/** Puts a copy of the file into the user's Downloads folder; answers where it went. */
export async function saveAttachment(descriptor: AttachmentDescriptor): Promise<string> {
  const sourcePath = await localCopy(descriptor);
  return invoke('save_file_as', { sourcePath, defaultName: localFileName(descriptor.file_name) });
}
