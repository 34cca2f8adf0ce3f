import { Crosshair, LocateFixed, Minus, Plus, Radio, TriangleAlert } from 'lucide-react';
import { useId, useState } from 'react';
import { createPortal } from 'react-dom';
import { distanceKm, formatCoordinates, formatDistance, type SharedLocation } from './coordinates';
import { MapFrame } from './MapFrame';
import { MapViewHeader } from './MapViewHeader';
import {
  clampZoom,
  DEFAULT_ZOOM,
  directionsUrl,
  MAX_ZOOM,
  MIN_ZOOM,
  openInMapsUrl,
} from './mapUrls';
import type { PositionSources } from './position';
import { useTracking } from './useTracking';
import { useEscapeKey } from '../../core/components/useEscapeKey';

export interface MapViewProps {
  location: SharedLocation;
  onClose: () => void;
  sources?: PositionSources;
}

const floating = 'rounded-lg border bg-card/95 text-card-foreground shadow-lg backdrop-blur';
const zoomButton =
  'flex h-9 w-9 items-center justify-center text-foreground transition-colors hover:bg-accent disabled:opacity-40';

/** A shared position over the whole window: map, distance, directions and live tracking. */
export function MapView({ location, onClose, sources }: MapViewProps) {
  const titleId = useId();
  const [zoom, setZoom] = useState(DEFAULT_ZOOM);
  const { tracking, own, error, start, stop } = useTracking(sources);

  useEscapeKey(onClose);

  const distance = own === null ? null : formatDistance(distanceKm(own, location));
  // The host's positions are IP-based and can be kilometres off: say so beside the distance.
  const accuracy = own?.fromHost === true && own.accuracy !== '' ? own.accuracy : null;

  return createPortal(
    // Events inside stay here: the message the view was opened from must not see them.
    <div
      role="dialog"
      aria-modal="true"
      aria-labelledby={titleId}
      className="fixed inset-0 z-50 flex flex-col bg-background"
      onClick={(event) => {
        event.stopPropagation();
      }}
    >
      <MapViewHeader
        location={location}
        titleId={titleId}
        distance={distance}
        accuracy={accuracy}
        directions={directionsUrl(location, own)}
        inMaps={openInMapsUrl(location)}
        onClose={onClose}
      />
      <div className="relative min-h-0 flex-1">
        <MapFrame
          point={own ?? location}
          zoom={zoom}
          title={`Map of ${location.label || 'the location'}`}
          className="h-full w-full"
        />
        {tracking && own !== null && (
          <button
            type="button"
            title="Stop tracking"
            onClick={stop}
            className={`${floating} absolute left-4 top-4 flex max-w-[70%] items-center gap-2 px-3 py-1.5 text-left text-xs`}
          >
            <Crosshair aria-hidden="true" className="h-3.5 w-3.5 shrink-0 text-primary" />
            <span className="truncate font-medium">{location.label || 'Location'}</span>
            <span className="shrink-0 font-mono text-muted-foreground">
              {formatCoordinates(location, 4)}
              {distance !== null && ` · ${distance}`}
            </span>
          </button>
        )}
        <div className={`${floating} absolute right-4 top-4 flex flex-col overflow-hidden`}>
          <button
            type="button"
            title="Zoom in"
            aria-label="Zoom in"
            disabled={zoom >= MAX_ZOOM}
            onClick={() => {
              setZoom((value) => clampZoom(value + 1));
            }}
            className={`${zoomButton} border-b`}
          >
            <Plus aria-hidden="true" className="h-4 w-4" />
          </button>
          <button
            type="button"
            title="Zoom out"
            aria-label="Zoom out"
            disabled={zoom <= MIN_ZOOM}
            onClick={() => {
              setZoom((value) => clampZoom(value - 1));
            }}
            className={zoomButton}
          >
            <Minus aria-hidden="true" className="h-4 w-4" />
          </button>
        </div>
        <div className="absolute bottom-6 left-1/2 flex w-[min(28rem,calc(100%-2rem))] -translate-x-1/2 flex-col items-center gap-3">
          {tracking && (
            <div className={`${floating} w-full px-4 py-3 text-sm`} aria-live="polite">
              <p className="flex items-center gap-2 font-medium text-emerald-600 dark:text-emerald-400">
                <span className="h-2 w-2 animate-pulse rounded-full bg-emerald-500" />
                Live tracking active
              </p>
              {own !== null && (
                <>
                  <p className="mt-1 text-xs text-muted-foreground">
                    {`Your position: ${formatCoordinates(own, 6)}`}
                  </p>
                  <p className="text-xs text-muted-foreground">
                    {`Distance to ${location.label || 'Location'}: ${distance ?? ''}`}
                  </p>
                </>
              )}
              {error !== null && (
                <p role="alert" className="mt-1 flex items-center gap-1.5 text-xs text-destructive">
                  <TriangleAlert aria-hidden="true" className="h-3.5 w-3.5" />
                  {error}
                </p>
              )}
            </div>
          )}
          <button
            type="button"
            title={tracking ? 'Stop tracking' : 'Track my location'}
            aria-pressed={tracking}
            onClick={tracking ? stop : start}
            className={`inline-flex items-center gap-2 rounded-full px-5 py-2.5 text-sm font-medium shadow-lg transition-colors ${
              tracking
                ? 'bg-emerald-600 text-white hover:bg-emerald-700'
                : 'bg-primary text-primary-foreground hover:opacity-90'
            }`}
          >
            {tracking ? (
              <Radio aria-hidden="true" className="h-4 w-4 animate-pulse" />
            ) : (
              <LocateFixed aria-hidden="true" className="h-4 w-4" />
            )}
            {tracking ? 'Tracking Live' : 'Track My Location'}
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
