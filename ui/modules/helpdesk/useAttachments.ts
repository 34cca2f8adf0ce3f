import { useState } from 'react';
import { api as windowApi } from '../../core/api/client';
import { uploadWithProgress } from '../../communication/chat';
import type { TicketAttachment } from './types';

/** Stores one file with the media service; the helpdesk never ends the session on a 401. */
async function uploadOne(file: File): Promise<TicketAttachment> {
  const descriptor = await uploadWithProgress(file, undefined, {
    mediaBase: windowApi.mediaBase,
    token: windowApi.token,
    onAuthExpired: null,
  });
  return {
    id: descriptor.attachment_id,
    file_name: descriptor.file_name,
    file_size: descriptor.file_size,
    mime_type: descriptor.mime_type,
    url: windowApi.getDownloadUrl(descriptor.attachment_id),
  };
}

export type Uploader = (file: File) => Promise<TicketAttachment>;

/**
 * Files chosen for a ticket or a comment. `uploadAll` uploads those not yet stored; a failed
 * file stays chosen and is named in `error`, so nothing is lost and sending can be tried again.
 */
export function useAttachments(upload: Uploader = uploadOne) {
  const [files, setFiles] = useState<File[]>([]);
  const [stored, setStored] = useState<TicketAttachment[]>([]);
  const [error, setError] = useState<string | null>(null);

  const uploadAll = async (): Promise<TicketAttachment[] | null> => {
    const done: TicketAttachment[] = [];
    const failed: File[] = [];
    for (const file of files) {
      try {
        done.push(await upload(file));
      } catch (problem) {
        console.error('[Helpdesk] Upload failed:', file.name, problem);
        failed.push(file);
      }
    }
    const all = [...stored, ...done];
    setStored(all);
    setFiles(failed);
    if (failed.length > 0) {
      setError(
        `Could not upload ${failed.map((file) => file.name).join(', ')}. Remove it or try again.`,
      );
      return null;
    }
    setError(null);
    return all;
  };

  const reset = () => {
    setFiles([]);
    setStored([]);
    setError(null);
  };

  return {
    files,
    stored,
    error,
    count: files.length + stored.length,
    add: (chosen: File[]) => {
      setFiles((current) => [...current, ...chosen]);
    },
    removeFile: (index: number) => {
      setFiles((current) => current.filter((_, at) => at !== index));
    },
    removeStored: (id: string) => {
      setStored((current) => current.filter((entry) => entry.id !== id));
    },
    uploadAll,
    reset,
  };
}

export type AttachmentState = ReturnType<typeof useAttachments>;
