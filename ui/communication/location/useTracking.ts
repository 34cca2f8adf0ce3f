import { useCallback, useEffect, useState } from 'react';
import { findPosition, type Position, type PositionSources } from './position';

export const TRACK_INTERVAL_MS = 10_000;
export const TRACKING_FAILED_TEXT = 'Unable to get your location';

/**
 * Live tracking of the user's own position: taken at once and then every 10 s while on.
 * Stopping, or unmounting the view, ends the timer and forgets the position; an answer that
 * arrives after that is dropped.
 */
export function useTracking(sources?: PositionSources) {
  const [tracking, setTracking] = useState(false);
  const [own, setOwn] = useState<Position | null>(null);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    if (!tracking) return;
    let active = true;
    let asking = false;
    const take = () => {
      if (asking) return;
      asking = true;
      findPosition(sources)
        .then(
          (position) => {
            if (!active) return;
            setOwn(position);
            setError(null);
          },
          () => {
            if (active) setError(TRACKING_FAILED_TEXT);
          },
        )
        .finally(() => {
          asking = false;
        });
    };
    take();
    const timer = window.setInterval(take, TRACK_INTERVAL_MS);
    return () => {
      active = false;
      window.clearInterval(timer);
    };
  }, [tracking, sources]);

  const start = useCallback(() => {
    setTracking(true);
  }, []);

  const stop = useCallback(() => {
    setTracking(false);
    setOwn(null);
    setError(null);
  }, []);

  return { tracking, own, error, start, stop };
}
