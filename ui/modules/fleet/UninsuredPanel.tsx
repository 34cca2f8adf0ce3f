import { CheckCircle2, Loader2, XCircle } from 'lucide-react';
import type { CheckJobStatus } from './types';

/** Progress of the uninsured check. */
export function UninsuredPanel({ job }: { job: CheckJobStatus }) {
  const done = job.status === 'completed';
  const failed = job.status === 'failed';
  const percent = job.total > 0 ? Math.round((job.checked / job.total) * 100) : null;
  return (
    <section
      className="flex flex-col gap-2 rounded-md border p-3 text-sm"
      aria-label="Insurance check"
      aria-live="polite"
    >
      <p className="flex items-center gap-2 font-medium">
        {done ? (
          <CheckCircle2 className="h-4 w-4 text-green-600" aria-hidden />
        ) : failed ? (
          <XCircle className="h-4 w-4 text-red-600" aria-hidden />
        ) : (
          <Loader2 className="h-4 w-4 animate-spin motion-reduce:animate-none" aria-hidden />
        )}
        {done
          ? 'Insurance check complete'
          : failed
            ? 'Insurance check failed'
            : 'Checking insurance policies...'}
      </p>
      <p>{`${String(job.checked)}/${String(job.total)} checked`}</p>
      {percent !== null && (
        <div
          className="h-2 overflow-hidden rounded bg-muted"
          role="progressbar"
          aria-valuenow={percent}
          aria-valuemin={0}
          aria-valuemax={100}
        >
          <div className="h-full bg-primary" style={{ width: `${String(percent)}%` }} />
        </div>
      )}
      <p className="flex gap-4 text-muted-foreground">
        <span>{`${String(job.found)} found`}</span>
        <span>{`${String(job.linked)} linked`}</span>
        <span>{`${String(job.checked - job.found)} not found`}</span>
      </p>
    </section>
  );
}
