import { Expand, MapPinOff } from 'lucide-react';
import { useCallback, useState } from 'react';
import { formatCoordinates, isValidPosition, type Coordinates } from './coordinates';
import { MapFrame } from './MapFrame';
import { MapView } from './MapView';

export interface LocationCardProps {
  /** The message body; a missing label reads "Location". */
  location: Coordinates & { label?: string };
}

export const UNUSABLE_LOCATION_TEXT = 'This location cannot be shown: its coordinates are invalid';

/** A shared position in a conversation: a small map, its label and coordinates; opens the map view. */
export function LocationCard({ location }: LocationCardProps) {
  const [open, setOpen] = useState(false);
  const close = useCallback(() => {
    setOpen(false);
  }, []);
  const label = location.label || 'Location';

  if (!isValidPosition(location.lat, location.lng)) {
    return (
      <div className="flex w-[280px] max-w-full items-start gap-3 rounded-lg border bg-card p-3 text-card-foreground">
        <MapPinOff aria-hidden="true" className="mt-0.5 h-5 w-5 shrink-0 text-muted-foreground" />
        <div className="min-w-0">
          <p className="truncate text-sm font-medium">{label}</p>
          <p className="text-xs text-muted-foreground">{UNUSABLE_LOCATION_TEXT}</p>
        </div>
      </div>
    );
  }

  const openView = () => {
    setOpen(true);
  };

  return (
    <div className="w-[280px] max-w-full overflow-hidden rounded-lg border bg-card text-card-foreground shadow-sm">
      {/* The label button below is the keyboard's way in; the map is a larger target for the pointer. */}
      <div
        onClick={openView}
        className="group relative h-[160px] w-[280px] max-w-full cursor-pointer overflow-hidden"
      >
        <MapFrame point={location} title={`Map of ${label}`} passive className="h-full w-full" />
        <span className="absolute inset-0 flex items-center justify-center bg-black/0 opacity-0 transition group-hover:bg-black/30 group-hover:opacity-100">
          <span className="inline-flex items-center gap-1.5 rounded-full bg-background/95 px-3 py-1 text-xs font-medium text-foreground shadow">
            <Expand aria-hidden="true" className="h-3.5 w-3.5" />
            View full map
          </span>
        </span>
      </div>
      <button
        type="button"
        title="View full map"
        onClick={openView}
        className="block w-full px-3 py-2 text-left transition-colors hover:bg-muted"
      >
        <span className="block truncate text-sm font-medium">{label}</span>
        <span className="block font-mono text-xs text-muted-foreground">
          {formatCoordinates(location, 6)}
        </span>
      </button>
      {open && (
        <MapView location={{ lat: location.lat, lng: location.lng, label }} onClose={close} />
      )}
    </div>
  );
}
