import { Check, Copy, ExternalLink, MapPin, Navigation, X } from 'lucide-react';
import { useEffect, useState, type MouseEvent } from 'react';
import { openWebAddress } from '../../core/apps/openExternal';
import { formatCoordinates, type SharedLocation } from './coordinates';

export const COPIED_MS = 2000;

interface MapViewHeaderProps {
  location: SharedLocation;
  titleId: string;
  /** "1.3km away", with the accuracy of an IP-based position beside it; null while unknown. */
  distance: string | null;
  accuracy: string | null;
  directions: string | null;
  inMaps: string | null;
  onClose: () => void;
}

const button =
  'inline-flex items-center gap-1.5 rounded-md border bg-background px-3 py-1.5 text-sm font-medium transition-colors hover:bg-accent hover:text-accent-foreground';

/** Opens an outside address through the host's opener, never inside the app's window. */
const openOutside = (address: string) => (event: MouseEvent) => {
  event.preventDefault();
  void openWebAddress(address);
};

/** The map view's top bar: what is shown, how far it is, and the ways out to the map service. */
export function MapViewHeader(props: MapViewHeaderProps) {
  const { location, titleId, distance, accuracy, directions, inMaps, onClose } = props;
  const [copied, setCopied] = useState(false);

  useEffect(() => {
    if (!copied) return;
    const timer = window.setTimeout(() => {
      setCopied(false);
    }, COPIED_MS);
    return () => {
      window.clearTimeout(timer);
    };
  }, [copied]);

  const copy = () => {
    const text = `${String(location.lat)}, ${String(location.lng)}`;
    navigator.clipboard.writeText(text).then(
      () => {
        setCopied(true);
      },
      (error: unknown) => {
        console.warn('[Location] could not copy the coordinates:', error);
      },
    );
  };

  return (
    <header className="flex flex-wrap items-center gap-3 border-b bg-card px-4 py-3 text-card-foreground">
      <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-primary/10 text-primary">
        <MapPin aria-hidden="true" className="h-5 w-5" />
      </span>
      <div className="min-w-0 flex-1">
        <h2 id={titleId} className="truncate font-semibold">
          {location.label || 'Location'}
        </h2>
        <p className="truncate text-xs text-muted-foreground">
          <span className="font-mono">{formatCoordinates(location, 6)}</span>
          {distance !== null && <span>{` · ${distance} away`}</span>}
          {distance !== null && accuracy !== null && <span>{` (${accuracy})`}</span>}
        </p>
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <button type="button" title="Copy coordinates" onClick={copy} className={button}>
          {copied ? (
            <Check aria-hidden="true" className="h-4 w-4 text-emerald-600 dark:text-emerald-400" />
          ) : (
            <Copy aria-hidden="true" className="h-4 w-4" />
          )}
          {copied ? 'Copied' : 'Copy'}
        </button>
        {directions !== null && (
          <a
            href={directions}
            target="_blank"
            rel="noreferrer"
            onClick={openOutside(directions)}
            className={button}
          >
            <Navigation aria-hidden="true" className="h-4 w-4" />
            Directions
          </a>
        )}
        {inMaps !== null && (
          <a
            href={inMaps}
            target="_blank"
            rel="noreferrer"
            onClick={openOutside(inMaps)}
            className={button}
          >
            <ExternalLink aria-hidden="true" className="h-4 w-4" />
            Google Maps
          </a>
        )}
        <button
          type="button"
          title="Close"
          aria-label="Close"
          onClick={onClose}
          className="rounded-md p-2 text-muted-foreground transition-colors hover:bg-accent hover:text-foreground"
        >
          <X aria-hidden="true" className="h-5 w-5" />
        </button>
      </div>
    </header>
  );
}
