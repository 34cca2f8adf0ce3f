import { useEffect, useState } from 'react';

const twoDigits = (value: number): string => String(value).padStart(2, '0');

/** Milliseconds as "MM:SS"; minutes keep counting past 59. */
export function formatElapsed(ms: number): string {
  const seconds = Math.max(0, Math.floor(ms / 1000));
  return `${twoDigits(Math.floor(seconds / 60))}:${twoDigits(seconds % 60)}`;
}

/** The time since `since` as "MM:SS", updated every second; null while `since` is null. */
export function useElapsed(since: number | null, now: () => number = Date.now): string | null {
  const [, setTick] = useState(0);
  useEffect(() => {
    if (since === null) return;
    const timer = setInterval(() => {
      setTick((tick) => tick + 1);
    }, 1000);
    return () => {
      clearInterval(timer);
    };
  }, [since]);
  return since === null ? null : formatElapsed(now() - since);
}
