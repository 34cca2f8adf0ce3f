import { useEffect, useState, useSyncExternalStore } from 'react';
import type { CallSnapshot } from './callTypes';
import { callManager } from './windowCallManager';

const subscribe = (listener: () => void) => callManager.onCallChange(listener);
const current = () => callManager.call;

/** The window's current call; the screen renders again whenever it changes. */
export function useCall(): CallSnapshot | null {
  return useSyncExternalStore(subscribe, current);
}

/** The time now, refreshed every `everyMs` while it is given. */
export function useNow(everyMs: number | null): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (everyMs === null) return;
    const timer = setInterval(() => {
      setNow(Date.now());
    }, everyMs);
    return () => {
      clearInterval(timer);
    };
  }, [everyMs]);
  return now;
}
