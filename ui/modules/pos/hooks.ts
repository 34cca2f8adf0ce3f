import { useEffect, useState } from 'react';

// Small hooks the till's screens share: typed text that settles before it is used, and a form
// that closes a moment after it succeeded.

/** `value` once it has stayed the same for `ms` milliseconds (for search boxes). */
export function useSettled<T>(value: T, ms: number): T {
  const [settled, setSettled] = useState(value);
  useEffect(() => {
    const timer = window.setTimeout(() => {
      setSettled(value);
    }, ms);
    return () => {
      window.clearTimeout(timer);
    };
  }, [value, ms]);
  return settled;
}

/** Calls `then` `ms` milliseconds after `done` turned true (a form closing after success). */
export function useCloseAfter(done: boolean, ms: number, then: () => void) {
  useEffect(() => {
    if (!done) return;
    const timer = window.setTimeout(then, ms);
    return () => {
      window.clearTimeout(timer);
    };
  }, [done, ms, then]);
}
