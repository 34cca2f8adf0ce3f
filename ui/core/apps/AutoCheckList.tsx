import { CheckCircle2, XCircle } from 'lucide-react';

const text = (value: unknown) => (typeof value === 'string' ? value : '');

/** The service's automatic checks of a submission: a tick or cross, the check and its detail. */
export function AutoCheckList({ results, className }: { results: unknown; className?: string }) {
  const checks = Array.isArray(results)
    ? results.filter(
        (item): item is Record<string, unknown> => typeof item === 'object' && item !== null,
      )
    : [];
  return (
    <ul className={className}>
      {checks.map((check) => (
        <li key={text(check.check)} className="flex items-center gap-1">
          {check.passed === true ? (
            <CheckCircle2 className="h-4 w-4 text-green-600" aria-label="passed" />
          ) : (
            <XCircle className="h-4 w-4 text-destructive" aria-label="failed" />
          )}
          {text(check.check)}: {text(check.detail)}
        </li>
      ))}
    </ul>
  );
}
