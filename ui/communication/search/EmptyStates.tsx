import { SearchX, Sparkles } from 'lucide-react';
import { KNOWN_COLLECTIONS } from './collections';

/** Before any search: what can be found, and the collections the index covers. */
export function SearchWelcome() {
  return (
    <div className="flex flex-col items-center gap-3 px-6 py-16 text-center">
      <span className="flex h-14 w-14 items-center justify-center rounded-full bg-primary/10 text-primary">
        <Sparkles aria-hidden="true" className="h-7 w-7" />
      </span>
      <h3 className="text-lg font-semibold">Search across everything</h3>
      <p className="max-w-md text-sm text-muted-foreground">
        Find emails, contracts, tasks, machines, facilities, and more. Use natural language for
        semantic search.
      </p>
      <ul
        className="mt-2 flex max-w-lg flex-wrap justify-center gap-2"
        aria-label="Searchable collections"
      >
        {[...KNOWN_COLLECTIONS.values()].map(({ label, icon: Icon }) => (
          <li
            key={label}
            className="inline-flex items-center gap-1.5 rounded-full border bg-card px-3 py-1 text-xs text-muted-foreground"
          >
            <Icon aria-hidden="true" className="h-3.5 w-3.5" />
            {label}
          </li>
        ))}
      </ul>
    </div>
  );
}

/** After a search that found nothing (or failed). */
export function NoResults({ query }: { query: string }) {
  return (
    <div className="flex flex-col items-center gap-2 px-6 py-16 text-center">
      <SearchX aria-hidden="true" className="h-10 w-10 text-muted-foreground/60" />
      <h3 className="text-lg font-semibold">No results found</h3>
      <p className="line-clamp-4 max-w-md break-words text-sm text-muted-foreground [overflow-wrap:anywhere]">
        {`No matches for “${query}”. Try different keywords or check your spelling.`}
      </p>
    </div>
  );
}
