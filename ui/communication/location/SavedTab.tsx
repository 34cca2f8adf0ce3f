import { Bookmark } from 'lucide-react';
import type { SavedLocation } from './locationsApi';
import { SavedRow } from './SavedRow';

interface SavedTabProps {
  saved: SavedLocation[];
  onPreview: (location: SavedLocation) => void;
  onSend: (location: SavedLocation) => void;
  onRename: (id: string, label: string) => Promise<string | null>;
  onDelete: (id: string) => Promise<string | null>;
}

/** The dialog's second tab: every position shared before. */
export function SavedTab({ saved, onPreview, onSend, onRename, onDelete }: SavedTabProps) {
  if (saved.length === 0) {
    return (
      <div className="flex flex-col items-center gap-1 py-10 text-center">
        <Bookmark aria-hidden="true" className="mb-1 h-8 w-8 text-muted-foreground/60" />
        <p className="text-sm font-medium">No saved locations yet</p>
        <p className="text-xs text-muted-foreground">
          Locations are saved automatically when you share them
        </p>
      </div>
    );
  }
  return (
    <ul className="flex max-h-80 flex-col gap-2 overflow-y-auto" aria-label="Saved locations">
      {saved.map((location) => (
        <SavedRow
          key={location.id}
          location={location}
          onPreview={() => {
            onPreview(location);
          }}
          onSend={() => {
            onSend(location);
          }}
          onRename={(label) => onRename(location.id, label)}
          onDelete={() => onDelete(location.id)}
        />
      ))}
    </ul>
  );
}
