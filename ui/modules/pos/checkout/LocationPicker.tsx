import { MapPin } from 'lucide-react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import type { Location } from '../types';

interface Props {
  locations: readonly Location[];
  current: Location | null;
  onChoose: (id: string) => void;
  onClose: () => void;
}

/** "Select Your Location": where the till is selling from. */
export function LocationPicker({ locations, current, onChoose, onClose }: Props) {
  return (
    <DialogFrame title="Select Your Location" onClose={onClose}>
      <p className="text-sm text-muted-foreground">
        Choose the shop or branch you are operating from
      </p>
      <ul className="flex flex-col gap-2">
        {locations.map((location) => (
          <li key={location.id}>
            <button
              type="button"
              className={`flex w-full items-start gap-2 rounded-md border p-3 text-left hover:bg-muted ${
                current?.id === location.id ? 'border-primary' : ''
              }`}
              onClick={() => {
                onChoose(location.id);
              }}
            >
              <MapPin className="mt-0.5 h-4 w-4 text-muted-foreground" aria-hidden />
              <span className="flex-1">
                <span className="font-medium">{location.name}</span>
                {location.is_default && (
                  <span className="ml-2 rounded bg-muted px-1.5 py-0.5 text-xs">Default</span>
                )}
                {location.address && (
                  <span className="block text-xs text-muted-foreground">{location.address}</span>
                )}
              </span>
            </button>
          </li>
        ))}
      </ul>
      {current !== null && (
        <button type="button" className="rounded-md border px-3 py-2 text-sm" onClick={onClose}>
          {`Keep current: ${current.name}`}
        </button>
      )}
    </DialogFrame>
  );
}
