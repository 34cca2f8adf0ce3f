import { priorityColour, priorityLabel, statusColour, statusLabel } from './format';

const chip = 'inline-flex rounded-full px-2 py-0.5 text-xs font-medium';

export function StatusBadge({ status }: { status: string }) {
  return <span className={`${chip} ${statusColour(status)}`}>{statusLabel(status)}</span>;
}

export function PriorityBadge({ priority }: { priority: string }) {
  return <span className={`${chip} ${priorityColour(priority)}`}>{priorityLabel(priority)}</span>;
}
