import { useCallback, useEffect, useRef, useState } from 'react';

export type ActionPhase = 'idle' | 'busy' | 'done';

export interface FileAction {
  phase: ActionPhase;
  /** A short text for the last failure, cleared when the action is tried again. */
  error: string | null;
  run: () => void;
  clearError: () => void;
}

interface Options {
  /** Logged with the error when the action fails. */
  failureLog: string;
  /** Shown under the control when the action fails. */
  failureText: string;
  /** How long "done" shows before the control is idle again; 0 skips "done". */
  doneMs?: number;
}

/** One button's host action: busy while it runs, "done" for a moment, an error text on failure. */
export function useFileAction(
  action: () => Promise<unknown>,
  { failureLog, failureText, doneMs = 0 }: Options,
): FileAction {
  const [phase, setPhase] = useState<ActionPhase>('idle');
  const [error, setError] = useState<string | null>(null);
  const mounted = useRef(true);
  const timer = useRef<number | undefined>(undefined);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      window.clearTimeout(timer.current);
    };
  }, []);

  const run = useCallback(() => {
    if (phase === 'busy') return;
    window.clearTimeout(timer.current);
    setError(null);
    setPhase('busy');
    action().then(
      () => {
        if (!mounted.current) return;
        if (doneMs <= 0) {
          setPhase('idle');
          return;
        }
        setPhase('done');
        timer.current = window.setTimeout(() => {
          if (mounted.current) setPhase('idle');
        }, doneMs);
      },
      (reason: unknown) => {
        console.error(failureLog, reason);
        if (!mounted.current) return;
        setError(failureText);
        setPhase('idle');
      },
    );
  }, [phase, action, failureLog, failureText, doneMs]);

  const clearError = useCallback(() => {
    setError(null);
  }, []);

  return { phase, error, run, clearError };
}
