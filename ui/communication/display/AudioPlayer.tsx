import { LoaderCircle, Pause, Play } from 'lucide-react';
import { useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { api } from '../../core/api/client';
import { useAuthorizedImage } from '../../core/media/useAuthorizedImage';
import type { AttachmentDescriptor } from '../chat/types';
import { formatDuration } from './formatSize';

export interface AudioPlayerProps {
  attachment: AttachmentDescriptor;
}

/** Seconds the arrow keys move the play position by. */
const KEY_STEP = 5;

/** A shared sound file: play and pause, a bar to seek on, and the elapsed and total time. */
export function AudioPlayer({ attachment }: AudioPlayerProps) {
  const { src, failed } = useAuthorizedImage(api.getDownloadUrl(attachment.attachment_id));
  const audio = useRef<HTMLAudioElement>(null);
  const [playing, setPlaying] = useState(false);
  const [elapsed, setElapsed] = useState(0);
  const [duration, setDuration] = useState(Number.NaN);

  const known = Number.isFinite(duration) && duration > 0;
  const progress = known ? Math.min(1, elapsed / duration) : 0;

  const toggle = () => {
    const element = audio.current;
    if (element === null || src === null) return;
    if (element.paused) {
      element.play().catch((error: unknown) => {
        console.error('Failed to play audio:', error);
      });
    } else {
      element.pause();
    }
  };

  const seekTo = (seconds: number) => {
    const element = audio.current;
    if (element === null || !known) return;
    const clamped = Math.max(0, Math.min(duration, seconds));
    element.currentTime = clamped;
    setElapsed(clamped);
  };

  const onBarClick = (event: MouseEvent<HTMLDivElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    if (box.width <= 0) return;
    seekTo(((event.clientX - box.left) / box.width) * duration);
  };

  const onBarKey = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'ArrowRight') seekTo(elapsed + KEY_STEP);
    else if (event.key === 'ArrowLeft') seekTo(elapsed - KEY_STEP);
    else return;
    event.preventDefault();
  };

  return (
    <div className="flex w-72 max-w-full items-center gap-3 rounded-lg border bg-card px-3 py-2 text-card-foreground shadow-sm">
      <button
        type="button"
        title={playing ? 'Pause' : 'Play'}
        disabled={src === null}
        onClick={toggle}
        className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-primary text-primary-foreground transition-opacity hover:opacity-90 disabled:opacity-50"
      >
        {src === null && !failed ? (
          <LoaderCircle aria-hidden="true" className="h-4 w-4 animate-spin" />
        ) : playing ? (
          <Pause aria-hidden="true" className="h-4 w-4 fill-current" />
        ) : (
          <Play aria-hidden="true" className="h-4 w-4 translate-x-px fill-current" />
        )}
      </button>
      <div className="flex min-w-0 flex-1 flex-col gap-1.5">
        <div
          role="slider"
          tabIndex={0}
          aria-label="Seek"
          aria-valuemin={0}
          aria-valuemax={known ? Math.round(duration) : 0}
          aria-valuenow={Math.round(elapsed)}
          aria-valuetext={formatDuration(elapsed)}
          onClick={onBarClick}
          onKeyDown={onBarKey}
          className="group relative flex h-3 cursor-pointer items-center focus:outline-none"
        >
          <div className="h-1.5 w-full overflow-hidden rounded-full bg-muted group-focus-visible:ring-2 group-focus-visible:ring-ring">
            <div
              className="h-full rounded-full bg-primary"
              style={{ width: `${progress * 100}%` }}
            />
          </div>
        </div>
        <div className="flex justify-between text-[11px] tabular-nums text-muted-foreground">
          <span>{formatDuration(elapsed)}</span>
          <span>{failed ? 'Failed to load' : formatDuration(duration)}</span>
        </div>
      </div>
      {src !== null && (
        <audio
          ref={audio}
          src={src}
          preload="metadata"
          className="hidden"
          onTimeUpdate={(event) => {
            setElapsed(event.currentTarget.currentTime);
          }}
          onLoadedMetadata={(event) => {
            setDuration(event.currentTarget.duration);
          }}
          onDurationChange={(event) => {
            setDuration(event.currentTarget.duration);
          }}
          onPlay={() => {
            setPlaying(true);
          }}
          onPause={() => {
            setPlaying(false);
          }}
          onEnded={() => {
            setPlaying(false);
          }}
        />
      )}
    </div>
  );
}
