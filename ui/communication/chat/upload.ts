import { api as windowApi } from '../../core/api/client';
import type { RestClient } from '../../core/api/restClient';
import type { AttachmentDescriptor } from './types';

/** Files above this size are refused before any upload starts. */
export const MAX_ATTACHMENT_BYTES = 100 * 1024 * 1024;

/** Why a chosen file cannot be sent, or null when it can. */
export function fileProblem(file: File): string | null {
  if (file.size === 0)
    return `"${file.name || 'This file'}" is empty, so there is nothing to send.`;
  if (file.size > MAX_ATTACHMENT_BYTES) {
    return `"${file.name || 'This file'}" is larger than 100 MB and cannot be sent.`;
  }
  return null;
}

function readDescriptor(text: string): AttachmentDescriptor | null {
  try {
    const value = JSON.parse(text) as Partial<AttachmentDescriptor> | null;
    if (typeof value?.attachment_id !== 'string' || value.attachment_id === '') return null;
    return {
      attachment_id: value.attachment_id,
      file_name: typeof value.file_name === 'string' ? value.file_name : 'file',
      file_size: typeof value.file_size === 'number' ? value.file_size : 0,
      mime_type: typeof value.mime_type === 'string' ? value.mime_type : 'application/octet-stream',
    };
  } catch {
    return null;
  }
}

function errorText(request: XMLHttpRequest): string {
  try {
    const body = JSON.parse(request.responseText) as { error?: unknown } | null;
    if (typeof body?.error === 'string' && body.error !== '') return body.error;
  } catch {
    // Not JSON: the status speaks for it.
  }
  return `Upload failed: HTTP ${String(request.status)}`;
}

/**
 * Stores a file with the media service, reporting progress (0 to 1) as the bytes go out. Same
 * request as the REST client's upload (multipart, part "file", bearer header), sent through
 * XMLHttpRequest because fetch reports no upload progress.
 */
export function uploadWithProgress(
  file: File,
  onProgress: (fraction: number) => void = () => undefined,
  client: Pick<RestClient, 'mediaBase' | 'token' | 'onAuthExpired'> = windowApi,
): Promise<AttachmentDescriptor> {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open('POST', `${client.mediaBase}/upload`);
    if (client.token !== null) request.setRequestHeader('Authorization', `Bearer ${client.token}`);
    request.upload.onprogress = (event) => {
      if (event.lengthComputable && event.total > 0) onProgress(event.loaded / event.total);
    };
    request.onload = () => {
      if (request.status >= 200 && request.status < 300) {
        const descriptor = readDescriptor(request.responseText);
        if (descriptor) {
          onProgress(1);
          resolve(descriptor);
        } else reject(new Error('Upload failed: the media service sent an unreadable answer'));
        return;
      }
      if (request.status === 401) client.onAuthExpired?.();
      reject(new Error(errorText(request)));
    };
    request.onerror = () => {
      reject(new Error('Upload failed: the media service could not be reached'));
    };
    const form = new FormData();
    form.append('file', file, file.name);
    request.send(form);
  });
}
