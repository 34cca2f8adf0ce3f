import { Chip } from '../shared/Chip';
import { STATUS_LOOKS } from './rules';

/** A contract status in its colour; an unknown status is shown as it came, in plain grey. */
export function StatusBadge({ status }: { status: string }) {
  return <Chip look={STATUS_LOOKS[status] ?? 'bg-muted text-muted-foreground'}>{status}</Chip>;
}

/** A category name in the category's own colour. */
export function CategoryBadge({ name, color }: { name: string; color: string | undefined }) {
  const safe = color !== undefined && /^#[0-9a-fA-F]{6}$/.test(color) ? color : '#6b7280';
  return (
    <span
      className="rounded-full px-2 py-0.5 text-xs"
      style={{ color: safe, backgroundColor: `${safe}20` }}
    >
      {name}
    </span>
  );
}
