import { Check, Eye, Pencil, Send, Trash2, X } from 'lucide-react';
import { useState } from 'react';
import { formatCoordinates } from './coordinates';
import type { SavedLocation } from './locationsApi';

interface SavedRowProps {
  location: SavedLocation;
  onPreview: () => void;
  onSend: () => void;
  /** Answers the error text, or null once renamed. */
  onRename: (label: string) => Promise<string | null>;
  /** Answers the error text, or null once deleted. */
  onDelete: () => Promise<string | null>;
}

const iconButton =
  'rounded-md p-1.5 text-muted-foreground transition-colors hover:bg-accent hover:text-foreground disabled:pointer-events-none disabled:opacity-40';

/** "Dec 17, 2:05 PM" (short month, day and time), or nothing for an unreadable time. */
function shortTime(iso: string): string {
  const when = new Date(iso);
  if (iso === '' || Number.isNaN(when.getTime())) return '';
  return when.toLocaleString(undefined, {
    month: 'short',
    day: 'numeric',
    hour: 'numeric',
    minute: '2-digit',
  });
}

/** One saved location with its actions; its label can be edited in place. */
export function SavedRow({ location, onPreview, onSend, onRename, onDelete }: SavedRowProps) {
  const [editing, setEditing] = useState(false);
  const [draft, setDraft] = useState(location.label);
  const [error, setError] = useState<string | null>(null);
  const [working, setWorking] = useState(false);
  const point =
    location.lat === null || location.lng === null
      ? null
      : { lat: location.lat, lng: location.lng };

  const run = async (action: () => Promise<string | null>, after?: () => void) => {
    setWorking(true);
    const failure = await action();
    setWorking(false);
    setError(failure);
    if (failure === null) after?.();
  };

  const save = () => {
    const label = draft.trim();
    if (label === '' || working) return;
    void run(
      () => onRename(label),
      () => {
        setEditing(false);
      },
    );
  };

  const cancel = () => {
    setDraft(location.label);
    setEditing(false);
    setError(null);
  };

  return (
    <li className="flex flex-col gap-1 rounded-md border px-3 py-2">
      <div className="flex items-center gap-2">
        <div className="min-w-0 flex-1">
          {editing ? (
            <div className="flex items-center gap-1">
              <input
                autoFocus
                value={draft}
                aria-label="Location label"
                maxLength={200}
                onChange={(event) => {
                  setDraft(event.target.value);
                }}
                onKeyDown={(event) => {
                  if (event.key === 'Enter') save();
                  else if (event.key === 'Escape') {
                    event.preventDefault();
                    cancel();
                  }
                }}
                className="min-w-0 flex-1 rounded-md border bg-background px-2 py-1 text-sm outline-none focus-visible:ring-2 focus-visible:ring-ring"
              />
              <button
                type="button"
                title="Save label"
                disabled={working}
                onClick={save}
                className={iconButton}
              >
                <Check
                  aria-hidden="true"
                  className="h-4 w-4 text-emerald-600 dark:text-emerald-400"
                />
              </button>
              <button type="button" title="Cancel editing" onClick={cancel} className={iconButton}>
                <X aria-hidden="true" className="h-4 w-4" />
              </button>
            </div>
          ) : (
            <p className="truncate text-sm font-medium">{location.label || 'Location'}</p>
          )}
          <p className="truncate text-xs text-muted-foreground">
            <span className="font-mono">
              {point === null ? 'Invalid coordinates' : formatCoordinates(point, 4)}
            </span>
            {shortTime(location.updated_at) !== '' && ` · ${shortTime(location.updated_at)}`}
          </p>
        </div>
        {!editing && (
          <div className="flex shrink-0 items-center">
            <button
              type="button"
              title="Preview on map"
              disabled={point === null}
              onClick={onPreview}
              className={iconButton}
            >
              <Eye aria-hidden="true" className="h-4 w-4" />
            </button>
            <button
              type="button"
              title="Send this location"
              disabled={point === null}
              onClick={onSend}
              className={iconButton}
            >
              <Send aria-hidden="true" className="h-4 w-4" />
            </button>
            <button
              type="button"
              title="Edit label"
              onClick={() => {
                setDraft(location.label);
                setEditing(true);
              }}
              className={iconButton}
            >
              <Pencil aria-hidden="true" className="h-4 w-4" />
            </button>
            <button
              type="button"
              title="Delete"
              disabled={working}
              onClick={() => {
                void run(onDelete);
              }}
              className={`${iconButton} hover:text-destructive`}
            >
              <Trash2 aria-hidden="true" className="h-4 w-4" />
            </button>
          </div>
        )}
      </div>
      {error !== null && (
        <p role="alert" className="text-xs text-destructive">
          {error}
        </p>
      )}
    </li>
  );
}
