import { Avatar } from '../../shared/Avatar';
import type { DuplicatePair } from '../types';
import { matchPercent, matchTone, signalChips, type MatchTone } from './matching';

const TONE: Record<MatchTone, string> = {
  strong: 'bg-emerald-500/15 text-emerald-700 dark:text-emerald-300',
  good: 'bg-amber-500/15 text-amber-700 dark:text-amber-300',
  neutral: 'bg-muted text-muted-foreground',
};

/** One likely duplicate: both people, why they match, how strongly, and "Review". */
export function PairRow({ pair, onReview }: { pair: DuplicatePair; onReview: () => void }) {
  const percent = matchPercent(pair.score);
  const tone = matchTone(pair.score);
  const person = (contact: DuplicatePair['contact_a']) => {
    const name = contact.display_name || 'Unknown';
    return (
      <span className="flex min-w-0 items-center gap-2">
        <Avatar value={contact.avatar_url} name={name} size="sm" />
        <span className="truncate text-sm font-medium">{name}</span>
      </span>
    );
  };
  return (
    <li
      data-testid="duplicate-pair"
      data-tone={tone}
      className="flex flex-wrap items-center gap-3 rounded-lg border bg-card p-3 shadow-sm"
    >
      <div className="flex min-w-0 flex-1 flex-col gap-1.5">
        <div className="flex min-w-0 flex-wrap items-center gap-2">
          {person(pair.contact_a)}
          <span className="text-xs text-muted-foreground">&amp;</span>
          {person(pair.contact_b)}
        </div>
        <div className="flex flex-wrap gap-1">
          {signalChips(pair.signals).map((chip) => (
            <span
              key={chip}
              className="rounded-full bg-primary/10 px-2 py-0.5 text-[11px] font-medium text-primary"
            >
              {chip}
            </span>
          ))}
        </div>
      </div>
      <span className={`rounded-full px-2 py-0.5 text-xs font-semibold tabular-nums ${TONE[tone]}`}>
        {`${String(percent)}% match`}
      </span>
      <button
        type="button"
        onClick={onReview}
        className="rounded-md border px-3 py-1.5 text-xs font-medium hover:border-primary hover:bg-primary/5"
      >
        Review
      </button>
    </li>
  );
}
