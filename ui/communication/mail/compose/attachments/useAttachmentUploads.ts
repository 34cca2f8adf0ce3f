import { useCallback, useEffect, useRef, useState } from 'react';
import type { AttachmentDescriptor } from '../../../../core/api/types';
import { fileProblem, uploadWithProgress } from '../../../chat';
import type { OutgoingAttachment } from '../../types';

export type UploadFile = (
  file: File,
  onProgress: (fraction: number) => void,
) => Promise<AttachmentDescriptor>;

/** One chosen file: uploading (with its progress), stored, or failed with the reason. */
export type UploadItem =
  | { key: string; file: File; state: 'uploading'; progress: number }
  | { key: string; file: File; state: 'done'; descriptor: AttachmentDescriptor }
  | { key: string; file: File; state: 'failed'; error: string };

export interface AttachmentUploads {
  items: UploadItem[];
  /** Starts uploading each file at once. */
  add: (files: Iterable<File>) => void;
  remove: (key: string) => void;
  retry: (key: string) => void;
  /** True while any file is still on its way. */
  uploading: boolean;
  /** True while a failed file is still attached: the mail would go without it. */
  failed: boolean;
  /** The stored files, as the send expects them. */
  attachments: OutgoingAttachment[];
}

let made = 0;
const newKey = (): string => `${Date.now().toString(36)}-${(made += 1).toString(36)}`;

const reason = (error: unknown): string =>
  error instanceof Error && error.message !== '' ? error.message : 'Upload failed';

/**
 * The attachments of a mail being written: every chosen file goes to the media service at once,
 * and the list tells which are stored, still uploading, or failed.
 */
export function useAttachmentUploads(upload: UploadFile = uploadWithProgress): AttachmentUploads {
  const [items, setItems] = useState<UploadItem[]>([]);
  const live = useRef(true);

  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);

  const update = useCallback((key: string, next: UploadItem) => {
    if (!live.current) return;
    // A file removed while it uploads stays removed.
    setItems((list) => list.map((item) => (item.key === key ? next : item)));
  }, []);

  const start = useCallback(
    (key: string, file: File) => {
      const problem = fileProblem(file);
      if (problem !== null) {
        update(key, { key, file, state: 'failed', error: problem });
        return;
      }
      upload(file, (progress) => {
        update(key, { key, file, state: 'uploading', progress });
      }).then(
        (descriptor) => {
          update(key, { key, file, state: 'done', descriptor });
        },
        (error: unknown) => {
          update(key, { key, file, state: 'failed', error: reason(error) });
        },
      );
    },
    [upload, update],
  );

  const add = (files: Iterable<File>) => {
    const fresh: UploadItem[] = Array.from(files, (file) => ({
      key: newKey(),
      file,
      state: 'uploading' as const,
      progress: 0,
    }));
    if (fresh.length === 0) return;
    setItems((list) => [...list, ...fresh]);
    for (const item of fresh) start(item.key, item.file);
  };

  const retry = (key: string) => {
    const item = items.find((entry) => entry.key === key);
    if (item?.state !== 'failed') return;
    update(key, { key, file: item.file, state: 'uploading', progress: 0 });
    start(key, item.file);
  };

  return {
    items,
    add,
    remove(key) {
      setItems((list) => list.filter((item) => item.key !== key));
    },
    retry,
    uploading: items.some((item) => item.state === 'uploading'),
    failed: items.some((item) => item.state === 'failed'),
    attachments: items.flatMap((item) =>
      item.state === 'done'
        ? [
            {
              file_name: item.descriptor.file_name || item.file.name,
              mime_type: item.descriptor.mime_type || item.file.type || 'application/octet-stream',
              size_bytes: item.descriptor.file_size || item.file.size,
              attachment_id: item.descriptor.attachment_id,
            },
          ]
        : [],
    ),
  };
}
