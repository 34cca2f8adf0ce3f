import { useEffect, useRef, useState, type ClipboardEvent, type DragEvent } from 'react';
import type { QueuedFile } from '../actions';
import { fileProblem } from '../upload';

/** A queued file and the picture its chip shows (an object address, images only). */
export interface ComposerFile extends QueuedFile {
  preview: string | null;
}

let made = 0;

function queued(file: File): ComposerFile {
  made += 1;
  const preview =
    file.type.startsWith('image/') && typeof URL.createObjectURL === 'function'
      ? URL.createObjectURL(file)
      : null;
  return {
    key: `${Date.now().toString(36)}-${made.toString(36)}`,
    file,
    progress: null,
    descriptor: null,
    sent: false,
    preview,
  };
}

function release(item: ComposerFile): void {
  if (item.preview !== null) URL.revokeObjectURL(item.preview);
  item.preview = null;
}

export interface FileQueue {
  items: ComposerFile[];
  /** The sentences of the files refused by the last `add`. */
  refusals: string[];
  add: (files: Iterable<File>) => void;
  remove: (item: ComposerFile) => void;
  /** Called by the send for each change of a file: sent files leave the queue. */
  changed: (item: QueuedFile) => void;
  clearRefusals: () => void;
}

/**
 * The files waiting to be sent. The items are the very objects the send marks (progress, upload,
 * sent), so trying again after a failure resumes where it stopped.
 */
export function useFileQueue(): FileQueue {
  const [items, setItems] = useState<ComposerFile[]>([]);
  const [refusals, setRefusals] = useState<string[]>([]);
  const held = useRef(new Set<ComposerFile>());

  useEffect(() => {
    const live = held.current;
    return () => {
      for (const item of live) release(item);
      live.clear();
    };
  }, []);

  const drop = (item: ComposerFile) => {
    release(item);
    held.current.delete(item);
    setItems((list) => list.filter((entry) => entry !== item));
  };

  return {
    items,
    refusals,
    add(files) {
      const accepted: ComposerFile[] = [];
      const refused: string[] = [];
      for (const file of files) {
        const problem = fileProblem(file);
        if (problem === null) accepted.push(queued(file));
        else refused.push(problem);
      }
      for (const item of accepted) held.current.add(item);
      setRefusals(refused);
      if (accepted.length > 0) setItems((list) => [...list, ...accepted]);
    },
    remove: drop,
    changed(item) {
      const entry = item as ComposerFile;
      if (entry.sent) drop(entry);
      else setItems((list) => [...list]);
    },
    clearRefusals() {
      setRefusals([]);
    },
  };
}

const carriesFiles = (event: DragEvent): boolean =>
  Array.from(event.dataTransfer.types).includes('Files');

/** Handlers that let files be dropped on an element, and whether files are over it now. */
export function useFileDrop(onFiles: (files: File[]) => void) {
  const [over, setOver] = useState(false);
  return {
    over,
    handlers: {
      onDragEnter(event: DragEvent) {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        setOver(true);
      },
      onDragOver(event: DragEvent) {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
      },
      onDragLeave(event: DragEvent) {
        const next = event.relatedTarget;
        if (next instanceof Node && event.currentTarget.contains(next)) return;
        setOver(false);
      },
      onDrop(event: DragEvent) {
        setOver(false);
        if (!carriesFiles(event)) return;
        event.preventDefault();
        onFiles(Array.from(event.dataTransfer.files));
      },
    },
  };
}

/**
 * The files of a paste that carries files and no plain text (a copied picture, a screenshot); a
 * paste with text stays a text paste. The paste is taken over when files are answered.
 */
export function pastedFiles(event: ClipboardEvent): File[] {
  const data = event.clipboardData;
  if (data.files.length === 0 || data.types.includes('text/plain')) return [];
  event.preventDefault();
  return Array.from(data.files);
}
