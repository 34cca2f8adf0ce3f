import { Eye, LoaderCircle, Maximize2, Minimize2, Monitor, MousePointer2 } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import type { ControlMessage } from './types';
import { useControlInput } from './useControlInput';
import { useElapsed } from './useElapsed';

interface RemoteViewerProps {
  peerName: string;
  active: boolean;
  activeSince: number | null;
  controlEnabled: boolean;
  stream: MediaStream | null;
  send: (message: ControlMessage) => void;
  onDisconnect: () => void;
}

/** Supporter: the target's screen, full window or in a box at the top right. */
export function RemoteViewer(props: RemoteViewerProps) {
  const { peerName, active, activeSince, controlEnabled, stream, send, onDisconnect } = props;
  const [boxed, setBoxed] = useState(false);
  const areaRef = useRef<HTMLDivElement>(null);
  const videoRef = useRef<HTMLVideoElement>(null);
  const elapsed = useElapsed(active ? activeSince : null);
  const showVideo = active && stream !== null;
  useControlInput(areaRef, videoRef, send, showVideo);

  useEffect(() => {
    const video = videoRef.current;
    if (video === null) return;
    video.srcObject = showVideo ? stream : null;
  }, [stream, showVideo]);

  return (
    <section
      aria-label="Remote support viewer"
      className={
        'fixed z-50 flex flex-col overflow-hidden bg-card text-card-foreground ' +
        (boxed
          ? 'right-4 top-4 h-[500px] max-h-[calc(100vh-2rem)] w-[800px] max-w-[calc(100vw-2rem)] rounded-lg border shadow-2xl'
          : 'inset-0')
      }
    >
      <header className="flex items-center gap-3 border-b px-4 py-2">
        <Monitor aria-hidden="true" className="h-4 w-4 shrink-0 text-primary" />
        <h2 className="min-w-0 truncate text-sm font-semibold">Remote Support — {peerName}</h2>
        <span className="font-mono text-xs tabular-nums text-muted-foreground">
          {active ? elapsed : 'Connecting...'}
        </span>
        <span
          className={
            'flex items-center gap-1 rounded-full px-2 py-0.5 text-xs font-medium ' +
            (controlEnabled
              ? 'bg-primary text-primary-foreground'
              : 'bg-muted text-muted-foreground')
          }
        >
          {controlEnabled ? (
            <MousePointer2 aria-hidden="true" className="h-3 w-3" />
          ) : (
            <Eye aria-hidden="true" className="h-3 w-3" />
          )}
          {controlEnabled ? 'Control ON' : 'View Only'}
        </span>
        <div className="ml-auto flex items-center gap-2">
          <button
            type="button"
            title={boxed ? 'Full window' : 'Smaller window'}
            onClick={() => {
              setBoxed(!boxed);
            }}
            className="rounded-md p-1.5 text-muted-foreground hover:bg-muted hover:text-foreground"
          >
            {boxed ? (
              <Maximize2 aria-hidden="true" className="h-4 w-4" />
            ) : (
              <Minimize2 aria-hidden="true" className="h-4 w-4" />
            )}
          </button>
          <button
            type="button"
            onClick={onDisconnect}
            className="rounded-md bg-destructive px-3 py-1.5 text-sm font-medium text-destructive-foreground hover:bg-destructive/90"
          >
            Disconnect
          </button>
        </div>
      </header>
      <div
        ref={areaRef}
        tabIndex={0}
        aria-label="Remote screen"
        className={
          'relative min-h-0 flex-1 select-none bg-black outline-none focus-visible:ring-2 focus-visible:ring-inset focus-visible:ring-ring ' +
          (controlEnabled && showVideo ? 'cursor-none' : '')
        }
      >
        <video
          ref={videoRef}
          autoPlay
          playsInline
          muted
          className={'h-full w-full object-contain ' + (showVideo ? '' : 'hidden')}
        />
        {!showVideo && (
          <p className="absolute inset-0 flex items-center justify-center gap-2 text-sm text-white/70">
            <LoaderCircle aria-hidden="true" className="h-4 w-4 animate-spin" />
            Waiting for screen share...
          </p>
        )}
      </div>
    </section>
  );
}
