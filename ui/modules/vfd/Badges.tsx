import { statusTone } from './figures';

export function StatusBadge({ status }: { status: string }) {
  return (
    <span
      className={`inline-block rounded-full px-2 py-0.5 text-xs font-medium ${statusTone(status)}`}
    >
      {status}
    </span>
  );
}

export function SyncedBadge({ synced }: { synced: boolean | undefined }) {
  return synced === true ? (
    <span className="text-xs font-medium text-green-700 dark:text-green-400">Yes</span>
  ) : (
    <span className="text-xs font-medium text-amber-600 dark:text-amber-400">No</span>
  );
}
