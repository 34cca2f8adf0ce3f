import { api } from '../../core/api/client';
import { invoke } from '../../core/bridge/invoke';
import type { AttachmentDescriptor } from '../chat/types';

/** The path of a local copy of the file: the host's cached copy, else a fresh download. */
export async function localCopy(descriptor: AttachmentDescriptor): Promise<string> {
  const file = { attachmentId: descriptor.attachment_id, fileName: descriptor.file_name };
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
  return invoke('save_file_as', { sourcePath, defaultName: descriptor.file_name });
}
