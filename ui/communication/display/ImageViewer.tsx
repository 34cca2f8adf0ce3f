import { ChevronLeft, ChevronRight, LoaderCircle } from 'lucide-react';
import { useCallback, useEffect, useReducer, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { api } from '../../core/api/client';
import type { AttachmentDescriptor } from '../chat/types';
import { saveAttachment } from './fileActions';
import { AttachmentImage } from './ImageTile';
import { useFileAction } from './useFileAction';
import { viewerReducer, viewerStart, type ViewerAction } from './viewerState';
import { ViewerToolbar } from './ViewerToolbar';

export interface ImageViewerProps {
  images: readonly AttachmentDescriptor[];
  /** The image to open at; the first one when it is not among `images`. */
  startAttachmentId: string | null;
  onClose: () => void;
}

const SAVED_MARK_MS = 2000;

/** The keys the viewer answers, as the step each one takes. */
function keyAction(key: string, count: number): ViewerAction | 'close' | null {
  switch (key) {
    case 'Escape':
      return 'close';
    case 'ArrowRight':
    case 'ArrowDown':
      return { type: 'step', by: 1, count };
    case 'ArrowLeft':
    case 'ArrowUp':
      return { type: 'step', by: -1, count };
    case '+':
    case '=':
      return { type: 'zoomIn' };
    case '-':
      return { type: 'zoomOut' };
    case 'r':
    case 'R':
      return { type: 'rotate' };
    case '0':
      return { type: 'reset' };
    default:
      return null;
  }
}

/** The shown image's bytes, fetched with the session's credentials; null while loading. */
function useViewerImage(attachmentId: string | undefined): string | null {
  const [loaded, setLoaded] = useState<{ id: string; url: string } | null>(null);
  useEffect(() => {
    if (attachmentId === undefined) return;
    let live = true;
    let objectUrl: string | null = null;
    api.fetchImage(api.getDownloadUrl(attachmentId)).then(
      (blob) => {
        if (!live) return;
        objectUrl = URL.createObjectURL(blob);
        setLoaded({ id: attachmentId, url: objectUrl });
      },
      (error: unknown) => {
        console.error('Failed to load image:', error);
      },
    );
    return () => {
      live = false;
      if (objectUrl !== null) URL.revokeObjectURL(objectUrl);
    };
  }, [attachmentId]);
  return loaded !== null && loaded.id === attachmentId ? loaded.url : null;
}

/**
 * Shared images over the whole window: step through them, zoom (keys, buttons, the wheel), drag a
 * zoomed image, turn it, and save it to Downloads.
 */
export function ImageViewer({ images, startAttachmentId, onClose }: ImageViewerProps) {
  const count = images.length;
  const [state, dispatch] = useReducer(
    viewerReducer,
    Math.max(
      0,
      images.findIndex((image) => image.attachment_id === startAttachmentId),
    ),
    viewerStart,
  );
  const index = Math.min(state.index, Math.max(0, count - 1));
  const current = images[index];
  const src = useViewerImage(current?.attachment_id);
  const stage = useRef<HTMLDivElement>(null);
  const root = useRef<HTMLDivElement>(null);
  const drag = useRef<{ x: number; y: number } | null>(null);
  const [dragging, setDragging] = useState(false);
  const closeRef = useRef(onClose);
  useEffect(() => {
    closeRef.current = onClose;
  }, [onClose]);

  const save = useFileAction(
    useCallback(() => (current ? saveAttachment(current) : Promise.resolve()), [current]),
    {
      failureLog: 'Failed to download file:',
      failureText: 'Could not save the image.',
      doneMs: SAVED_MARK_MS,
    },
  );

  useEffect(() => {
    root.current?.focus();
  }, []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.ctrlKey || event.metaKey || event.altKey) return;
      const action = keyAction(event.key, count);
      if (action === null) return;
      event.preventDefault();
      event.stopPropagation();
      if (action === 'close') closeRef.current();
      else dispatch(action);
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => {
      window.removeEventListener('keydown', onKeyDown, true);
    };
  }, [count]);

  useEffect(() => {
    const element = stage.current;
    if (element === null) return;
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      dispatch({ type: 'wheel', deltaY: event.deltaY, ctrlKey: event.ctrlKey });
    };
    element.addEventListener('wheel', onWheel, { passive: false });
    return () => {
      element.removeEventListener('wheel', onWheel);
    };
  }, []);

  useEffect(() => {
    if (!dragging) return;
    const onMove = (event: MouseEvent) => {
      const last = drag.current;
      if (last === null) return;
      dispatch({ type: 'pan', dx: event.clientX - last.x, dy: event.clientY - last.y });
      drag.current = { x: event.clientX, y: event.clientY };
    };
    const onUp = () => {
      drag.current = null;
      setDragging(false);
    };
    window.addEventListener('mousemove', onMove);
    window.addEventListener('mouseup', onUp);
    return () => {
      window.removeEventListener('mousemove', onMove);
      window.removeEventListener('mouseup', onUp);
    };
  }, [dragging]);

  if (current === undefined) return null;
  const canPan = state.scale > 1;

  return createPortal(
    <div
      ref={root}
      role="dialog"
      aria-modal="true"
      aria-label={current.file_name}
      tabIndex={-1}
      onClick={(event) => {
        event.stopPropagation();
      }}
      className="fixed inset-0 z-[60] flex flex-col bg-black/95 outline-none"
    >
      <ViewerToolbar
        fileName={current.file_name}
        position={index + 1}
        count={count}
        scale={state.scale}
        savePhase={save.phase}
        saveError={save.error}
        onZoomOut={() => {
          dispatch({ type: 'zoomOut' });
        }}
        onZoomIn={() => {
          dispatch({ type: 'zoomIn' });
        }}
        onRotate={() => {
          dispatch({ type: 'rotate' });
        }}
        onReset={() => {
          dispatch({ type: 'reset' });
        }}
        onSave={save.run}
        onClose={onClose}
      />
      <div
        ref={stage}
        onMouseDown={(event) => {
          if (!canPan || event.button !== 0) return;
          event.preventDefault();
          drag.current = { x: event.clientX, y: event.clientY };
          setDragging(true);
        }}
        className={
          'relative flex min-h-0 flex-1 select-none items-center justify-center overflow-hidden p-4 ' +
          (canPan ? (dragging ? 'cursor-grabbing' : 'cursor-grab') : '')
        }
      >
        {src === null ? (
          <LoaderCircle
            role="status"
            aria-label="Loading image"
            className="h-10 w-10 animate-spin text-white/70"
          />
        ) : (
          <img
            src={src}
            alt={current.file_name}
            draggable={false}
            style={{
              transform: `translate(${state.x}px, ${state.y}px) scale(${state.scale}) rotate(${state.rotation}deg)`,
            }}
            className={
              'max-h-full max-w-full object-contain shadow-2xl ' +
              (dragging ? '' : 'transition-transform duration-150 ease-out')
            }
          />
        )}
        {count > 1 && (
          <>
            <StepButton
              side="left"
              disabled={index === 0}
              onClick={() => {
                dispatch({ type: 'step', by: -1, count });
              }}
            />
            <StepButton
              side="right"
              disabled={index === count - 1}
              onClick={() => {
                dispatch({ type: 'step', by: 1, count });
              }}
            />
          </>
        )}
      </div>
      {count > 1 && (
        <ViewerThumbnails
          images={images}
          index={index}
          onPick={(picked) => {
            dispatch({ type: 'go', index: picked, count });
          }}
        />
      )}
    </div>,
    document.body,
  );
}

function StepButton({
  side,
  disabled,
  onClick,
}: {
  side: 'left' | 'right';
  disabled: boolean;
  onClick: () => void;
}) {
  const Icon = side === 'left' ? ChevronLeft : ChevronRight;
  const title = side === 'left' ? 'Previous (←)' : 'Next (→)';
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      disabled={disabled}
      onMouseDown={(event) => {
        event.stopPropagation();
      }}
      onClick={onClick}
      className={
        'absolute top-1/2 flex h-11 w-11 -translate-y-1/2 items-center justify-center rounded-full bg-black/50 text-white/90 transition hover:bg-black/70 disabled:pointer-events-none disabled:opacity-0 ' +
        (side === 'left' ? 'left-4' : 'right-4')
      }
    >
      <Icon aria-hidden="true" className="h-6 w-6" />
    </button>
  );
}

function ViewerThumbnails({
  images,
  index,
  onPick,
}: {
  images: readonly AttachmentDescriptor[];
  index: number;
  onPick: (index: number) => void;
}) {
  const strip = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const chosen = strip.current?.children[index];
    if (chosen instanceof HTMLElement && typeof chosen.scrollIntoView === 'function') {
      chosen.scrollIntoView({ block: 'nearest', inline: 'center' });
    }
  }, [index]);
  return (
    <div className="shrink-0 overflow-x-auto bg-black/60 px-4 py-3">
      <div ref={strip} className="mx-auto flex w-max gap-2">
        {images.map((image, position) => (
          <button
            key={image.attachment_id}
            type="button"
            title={image.file_name}
            aria-label={`Show image ${String(position + 1)}`}
            aria-current={position === index}
            onClick={() => {
              onPick(position);
            }}
            className={
              'h-14 w-14 shrink-0 overflow-hidden rounded-md transition ' +
              (position === index
                ? 'ring-2 ring-white ring-offset-2 ring-offset-black'
                : 'opacity-50 hover:opacity-90')
            }
          >
            <AttachmentImage attachment={image} className="h-full w-full" />
          </button>
        ))}
      </div>
    </div>
  );
}
