import { ExternalLink, MapPin } from 'lucide-react';
import { openWebAddress } from '../../core/apps/openExternal';
import type { LocationBody } from '../chat/types';
import { mapAddress } from './links';

export interface LocationCardProps {
  location: LocationBody;
}

/** A shared position: its name, its coordinates and a way to see it on a map. */
export function LocationCard({ location }: LocationCardProps) {
  const address = mapAddress(location);
  return (
    <div className="w-64 max-w-full overflow-hidden rounded-lg border bg-card text-card-foreground shadow-sm">
      <div className="flex items-start gap-3 p-3">
        <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-primary/10 text-primary">
          <MapPin aria-hidden="true" className="h-5 w-5" />
        </span>
        <div className="min-w-0 flex-1">
          <p className="break-words text-sm font-medium [overflow-wrap:anywhere]">
            {location.label ?? 'Shared location'}
          </p>
          <p className="mt-0.5 font-mono text-xs text-muted-foreground">
            {location.lat.toFixed(5)}, {location.lng.toFixed(5)}
          </p>
        </div>
      </div>
      <a
        href={address}
        onClick={(event) => {
          event.preventDefault();
          void openWebAddress(address);
        }}
        className="flex items-center justify-center gap-1.5 border-t px-3 py-2 text-xs font-medium text-primary transition-colors hover:bg-muted"
      >
        <ExternalLink aria-hidden="true" className="h-3.5 w-3.5" />
        Open in maps
      </a>
    </div>
  );
}
