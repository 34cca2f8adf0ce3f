import { LoaderCircle, Search, Sparkles, X } from 'lucide-react';
import { useState } from 'react';
import { orgStore } from '../../core/orgs/orgStore';
import { useStoreValue } from '../../core/store/createStore';
import { collectionLabel } from './collections';
import { NoResults, SearchWelcome } from './EmptyStates';
import { CollectionSection } from './SearchResults';
import { summarise } from './summary';
import { useSearch, type SearchFunction } from './useSearch';

export const SEARCH_PLACEHOLDER = 'Search emails, contracts, tasks, and more... (press Enter)';

const chipClass = (active: boolean) =>
  `rounded-full border px-3 py-1 text-xs font-medium transition-colors ${
    active
      ? 'border-primary bg-primary text-primary-foreground'
      : 'bg-card text-muted-foreground hover:bg-accent hover:text-foreground'
  }`;

/** The Search tab: one box over the organisation's e-mails, contracts, contacts and records. */
export function SearchScreen({ search }: { search?: SearchFunction }) {
  const orgId = useStoreValue(orgStore, (state) => state.activeOrg?.id ?? null);
  const { state, run, clear } = useSearch(orgId, search);
  const [text, setText] = useState('');
  const [only, setOnly] = useState<string | null>(null);
  const { total, withHits } = summarise(state.results);
  const shown = withHits.filter((result) => only === null || result.collection === only);
  const keywords = state.rewritten?.keywords.trim() ?? '';

  return (
    <div className="flex h-full min-w-0 flex-1 flex-col bg-background">
      <div className="border-b px-6 py-4">
        <h2 className="mb-3 text-lg font-semibold leading-tight">Search</h2>
        <div className="relative">
          <Search
            aria-hidden="true"
            className="pointer-events-none absolute left-3 top-1/2 h-4 w-4 -translate-y-1/2 text-muted-foreground"
          />
          <input
            type="text"
            autoFocus
            value={text}
            placeholder={SEARCH_PLACEHOLDER}
            aria-label="Search"
            onChange={(event) => {
              setText(event.target.value);
            }}
            onKeyDown={(event) => {
              if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
              event.preventDefault();
              setOnly(null);
              run(text);
            }}
            className="h-11 w-full rounded-lg border bg-card pl-10 pr-10 text-sm outline-none transition-colors placeholder:text-muted-foreground focus-visible:border-ring focus-visible:ring-2 focus-visible:ring-ring/30"
          />
          {text !== '' && (
            <button
              type="button"
              title="Clear search"
              aria-label="Clear search"
              onClick={() => {
                setText('');
                setOnly(null);
                clear();
              }}
              className="absolute right-2 top-1/2 -translate-y-1/2 rounded-md p-1.5 text-muted-foreground transition-colors hover:bg-muted hover:text-foreground"
            >
              <X aria-hidden="true" className="h-4 w-4" />
            </button>
          )}
        </div>
        {state.status === 'done' && state.rewritten !== null && (
          <p
            className="mt-3 flex flex-wrap items-center gap-2 text-xs text-muted-foreground"
            data-testid="search-interpretation"
          >
            <span className="inline-flex items-center gap-1 rounded-full bg-violet-500/15 px-2 py-0.5 font-semibold text-violet-700 dark:text-violet-300">
              <Sparkles aria-hidden="true" className="h-3 w-3" />
              AI
            </span>
            <span className="text-foreground">{state.rewritten.intent}</span>
            {keywords !== '' && keywords !== state.query && (
              <span>{`searching: “${keywords}”`}</span>
            )}
          </p>
        )}
        {state.status === 'done' && total > 0 && (
          <div className="mt-3 flex flex-wrap items-center gap-2">
            <span className="mr-1 text-xs font-medium text-muted-foreground">{`${String(total)} results`}</span>
            {withHits.length > 0 && (
              <button
                type="button"
                aria-pressed={only === null}
                onClick={() => {
                  setOnly(null);
                }}
                className={chipClass(only === null)}
              >
                All
              </button>
            )}
            {withHits.map((result) => (
              <button
                key={result.collection}
                type="button"
                aria-pressed={only === result.collection}
                onClick={() => {
                  setOnly((current) => (current === result.collection ? null : result.collection));
                }}
                className={chipClass(only === result.collection)}
              >
                {`${collectionLabel(result.collection)} (${String(result.found)})`}
              </button>
            ))}
          </div>
        )}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto px-6 py-4">
        {state.status === 'idle' && <SearchWelcome />}
        {state.status === 'searching' && (
          <p className="flex items-center justify-center gap-2 py-16 text-sm text-muted-foreground">
            <LoaderCircle aria-hidden="true" className="h-4 w-4 animate-spin" />
            Searching...
          </p>
        )}
        {state.status === 'done' && total === 0 && <NoResults query={state.query} />}
        {state.status === 'done' && shown.length > 0 && (
          <div className="flex max-w-4xl flex-col gap-6">
            {shown.map((result) => (
              <CollectionSection key={result.collection} result={result} />
            ))}
          </div>
        )}
      </div>
    </div>
  );
}
