import { useCallback, useEffect, useState } from 'react';

export const RESEND_COOLDOWN_SECONDS = 60;

/** Seconds left before a code may be sent again, counted down once per second. */
export function useCooldown(initial = 0): {
  seconds: number;
  start: () => void;
  reset: () => void;
} {
  const [seconds, setSeconds] = useState(initial);
  const running = seconds > 0;

  useEffect(() => {
    if (!running) return;
    const timer = setInterval(() => {
      setSeconds((left) => Math.max(0, left - 1));
    }, 1_000);
    return () => {
      clearInterval(timer);
    };
  }, [running]);

  const start = useCallback(() => {
    setSeconds(RESEND_COOLDOWN_SECONDS);
  }, []);
  const reset = useCallback(() => {
    setSeconds(0);
  }, []);
  return { seconds, start, reset };
}
