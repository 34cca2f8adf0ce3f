import { useEffect, useRef, useState } from 'react';
import { fleetApi } from './api';
import type { CheckJobStatus } from './types';

export const POLL_MS = 2000;
/** How long the finished job's panel stays. */
export const PANEL_LINGER_MS = 5000;

const isFinished = (status: string) => status === 'completed' || status === 'failed';

/**
 * The background check of uninsured vehicles: started on request, polled every 2 seconds until
 * it completes or fails (then `onFinished`, and the panel goes 5 seconds later). A failed poll
 * stops polling and removes the panel.
 */
export function useUninsuredJob(orgId: string, onFinished: () => void) {
  const [job, setJob] = useState<CheckJobStatus | null>(null);
  const [jobId, setJobId] = useState<string | null>(null);
  const [lingering, setLingering] = useState(false);
  const finished = useRef(onFinished);
  useEffect(() => {
    finished.current = onFinished;
  }, [onFinished]);

  useEffect(() => {
    if (jobId === null) return;
    let alive = true;
    let timer = 0;
    const next = () => {
      timer = window.setTimeout(() => {
        fleetApi
          .getCheckUninsuredStatus(orgId, jobId)
          .then((status) => {
            if (!alive) return;
            setJob(status);
            if (isFinished(status.status)) {
              setJobId(null);
              setLingering(true);
              finished.current();
            } else {
              next();
            }
          })
          .catch((error: unknown) => {
            console.error('[Fleet] Insurance check poll failed:', error);
            if (!alive) return;
            setJob(null);
            setJobId(null);
          });
      }, POLL_MS);
    };
    next();
    return () => {
      alive = false;
      window.clearTimeout(timer);
    };
  }, [orgId, jobId]);

  useEffect(() => {
    if (!lingering) return;
    const timer = window.setTimeout(() => {
      setJob(null);
      setLingering(false);
    }, PANEL_LINGER_MS);
    return () => {
      window.clearTimeout(timer);
    };
  }, [lingering]);

  const start = () => {
    fleetApi
      .checkUninsuredVehicles(orgId)
      .then((started) => {
        setJob(started);
        if (started.job_id === undefined || isFinished(started.status)) {
          setLingering(true);
          finished.current();
        } else {
          setJobId(started.job_id);
        }
      })
      .catch((error: unknown) => {
        console.error('[Fleet] Could not start the insurance check:', error);
      });
  };

  return { job, start };
}
