import { useCallback, useEffect, useRef, useState } from 'react';
import { failureText } from './failureText';
import type { LocationsApi, SavedLocation } from './locationsApi';
import { findPosition, type Position, type PositionSources } from './position';

export type Finding =
  { state: 'finding' } | { state: 'found'; position: Position } | { state: 'failed'; text: string };

export const SAVED_ACCURACY = 'saved location';

/**
 * The share dialog's data: the user's position (found when it opens, again on "Retry"), and the
 * saved locations with renaming and removal. Answers that come after the dialog closed, or after
 * a newer lookup started, are dropped.
 */
export function useShareDialog(api: LocationsApi, sources?: PositionSources) {
  const [finding, setFinding] = useState<Finding>({ state: 'finding' });
  const [saved, setSaved] = useState<SavedLocation[]>([]);
  const lookup = useRef(0);
  const alive = useRef(true);

  /** Asks for the position; only the answer to the latest lookup counts. */
  const lookUp = useCallback(() => {
    const turn = ++lookup.current;
    findPosition(sources).then(
      (position) => {
        if (alive.current && turn === lookup.current) setFinding({ state: 'found', position });
      },
      (error: unknown) => {
        if (alive.current && turn === lookup.current) {
          setFinding({ state: 'failed', text: failureText(error) });
        }
      },
    );
  }, [sources]);

  /** "Retry": looks again, showing the wait meanwhile. */
  const locate = useCallback(() => {
    setFinding({ state: 'finding' });
    lookUp();
  }, [lookUp]);

  useEffect(() => {
    alive.current = true;
    lookUp();
    api.listLocations().then(
      (list) => {
        if (alive.current) setSaved(list);
      },
      (error: unknown) => {
        console.error('[Location] could not load saved locations:', error);
      },
    );
    return () => {
      alive.current = false;
    };
  }, [api, lookUp]);

  /** Shows a saved location as the current position (ends any lookup still running). */
  const preview = useCallback((location: SavedLocation) => {
    if (location.lat === null || location.lng === null) return;
    lookup.current += 1;
    setFinding({
      state: 'found',
      position: { lat: location.lat, lng: location.lng, accuracy: SAVED_ACCURACY, fromHost: false },
    });
  }, []);

  /** Renames a saved location; answers the error text, or null once it is renamed. */
  const rename = useCallback(
    async (id: string, label: string): Promise<string | null> => {
      try {
        await api.renameLocation(id, label);
      } catch (error) {
        console.error('Failed to update location:', error);
        return `Failed to update location: ${failureText(error)}`;
      }
      if (alive.current) {
        setSaved((list) => list.map((item) => (item.id === id ? { ...item, label } : item)));
      }
      return null;
    },
    [api],
  );

  /** Deletes a saved location; answers the error text, or null once it is gone. */
  const remove = useCallback(
    async (id: string): Promise<string | null> => {
      try {
        await api.deleteLocation(id);
      } catch (error) {
        console.error('Failed to delete location:', error);
        return `Failed to delete location: ${failureText(error)}`;
      }
      if (alive.current) setSaved((list) => list.filter((item) => item.id !== id));
      return null;
    },
    [api],
  );

  return { finding, locate, saved, preview, rename, remove };
}
