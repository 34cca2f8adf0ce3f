import { Maximize2, Minimize2, X } from 'lucide-react';
import { useId, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useClickOutside } from '../../core/workspace/useClickOutside';
import { videoEmbedUrl } from './links';
import { useEscapeKey } from '../../core/components/useEscapeKey';

export interface VideoDialogProps {
  videoId: string;
  onClose: () => void;
}

/**
 * Plays a shared video in the app's own window. It can be enlarged to nearly fill the window,
 * and closes on Escape, its close button or a click outside it.
 */
export function VideoDialog({ videoId, onClose }: VideoDialogProps) {
  const [maximised, setMaximised] = useState(false);
  const panel = useRef<HTMLDivElement>(null);
  const titleId = useId();
  useClickOutside(panel, onClose, true);

  useEscapeKey(onClose);

  return createPortal(
    // Events inside stay here: the message the dialog was opened from must not see them.
    <div
      className="fixed inset-0 z-50 flex items-center justify-center bg-black/70 p-4"
      onClick={(event) => {
        event.stopPropagation();
      }}
    >
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className={
          'flex flex-col overflow-hidden rounded-lg border bg-card text-card-foreground shadow-2xl ' +
          (maximised ? 'h-[90vh] w-[95vw]' : 'w-[680px] max-w-[95vw]')
        }
      >
        <div className="flex items-center justify-between gap-2 border-b px-4 py-2">
          <h2 id={titleId} className="text-sm font-semibold">
            YouTube Video
          </h2>
          <div className="flex items-center gap-1">
            <button
              type="button"
              title={maximised ? 'Restore size' : 'Maximise'}
              onClick={() => {
                setMaximised((value) => !value);
              }}
              className="rounded-md p-1.5 text-muted-foreground transition-colors hover:bg-muted hover:text-foreground"
            >
              {maximised ? (
                <Minimize2 aria-hidden="true" className="h-4 w-4" />
              ) : (
                <Maximize2 aria-hidden="true" className="h-4 w-4" />
              )}
            </button>
            <button
              type="button"
              title="Close"
              onClick={onClose}
              className="rounded-md p-1.5 text-muted-foreground transition-colors hover:bg-muted hover:text-foreground"
            >
              <X aria-hidden="true" className="h-4 w-4" />
            </button>
          </div>
        </div>
        <div className={'bg-black ' + (maximised ? 'min-h-0 flex-1' : 'aspect-video w-full')}>
          <iframe
            src={videoEmbedUrl(videoId)}
            title="YouTube video player"
            allow="autoplay; encrypted-media; picture-in-picture; fullscreen"
            allowFullScreen
            className="h-full w-full border-0"
          />
        </div>
      </div>
    </div>,
    document.body,
  );
}
