import { Play } from 'lucide-react';
import { useState } from 'react';
import { videoThumbnailUrl } from './links';

export interface VideoCardProps {
  videoId: string;
  /** The shortened link the video was shared as. */
  label: string;
  /** "large" for a message's only video, "small" for a cell of the grid of several. */
  size: 'large' | 'small';
  onPlay: (videoId: string) => void;
}

/** A shared video: its preview image with a play disc; clicking plays it in the app. */
export function VideoCard({ videoId, label, size, onPlay }: VideoCardProps) {
  const [imageFailed, setImageFailed] = useState(false);
  const large = size === 'large';
  return (
    <button
      type="button"
      title={`Play ${label}`}
      onClick={() => {
        onPlay(videoId);
      }}
      className={
        'group block overflow-hidden rounded-lg border bg-card text-left text-card-foreground shadow-sm transition-shadow hover:shadow-md ' +
        (large ? 'w-80 max-w-full' : 'w-full')
      }
    >
      <span className="relative block aspect-video w-full bg-gradient-to-br from-zinc-700 to-zinc-900">
        {!imageFailed && (
          <img
            src={videoThumbnailUrl(videoId)}
            alt=""
            loading="lazy"
            referrerPolicy="no-referrer"
            onError={() => {
              setImageFailed(true);
            }}
            className="absolute inset-0 h-full w-full object-cover"
          />
        )}
        <span className="absolute inset-0 flex items-center justify-center bg-black/10 transition-colors group-hover:bg-black/25">
          <span
            className={
              'flex items-center justify-center rounded-full bg-red-600 text-white shadow-lg transition-transform group-hover:scale-110 ' +
              (large ? 'h-14 w-14' : 'h-9 w-9')
            }
          >
            <Play
              aria-hidden="true"
              className={(large ? 'h-6 w-6' : 'h-4 w-4') + ' translate-x-px fill-current'}
            />
          </span>
        </span>
      </span>
      <span className={'block ' + (large ? 'px-3 py-2' : 'px-2 py-1.5')}>
        <span className="block truncate text-xs font-medium">{label}</span>
        {large && (
          <span className="block text-xs text-muted-foreground">Click to play in Velmora</span>
        )}
      </span>
    </button>
  );
}
