import { MapPinOff } from 'lucide-react';
import type { Coordinates } from './coordinates';
import { DEFAULT_ZOOM, embedMapUrl } from './mapUrls';

export const INVALID_POSITION_TEXT = 'This position is not on the map';

interface MapFrameProps {
  point: Coordinates;
  zoom?: number;
  /** Frame title, for screen readers. */
  title: string;
  /** Lets clicks through to what is under the map (cards open the map view on click). */
  passive?: boolean;
  className?: string;
}

/** The map service's embeddable page centred on a point, or a plain notice for a broken point. */
export function MapFrame({
  point,
  zoom = DEFAULT_ZOOM,
  title,
  passive = false,
  className = '',
}: MapFrameProps) {
  const src = embedMapUrl(point, zoom);
  if (src === null) {
    return (
      <div
        className={`flex flex-col items-center justify-center gap-1.5 bg-muted text-center text-xs text-muted-foreground ${className}`}
      >
        <MapPinOff aria-hidden="true" className="h-5 w-5" />
        {INVALID_POSITION_TEXT}
      </div>
    );
  }
  return (
    <iframe
      src={src}
      title={title}
      loading="lazy"
      referrerPolicy="no-referrer-when-downgrade"
      tabIndex={passive ? -1 : undefined}
      className={`border-0 bg-muted ${passive ? 'pointer-events-none' : ''} ${className}`}
    />
  );
}
