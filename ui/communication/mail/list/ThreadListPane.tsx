import { Search, X } from 'lucide-react';
import { useStoreValue } from '../../../core/store/createStore';
import { accountLabel } from '../format';
import { emailStore } from '../store';
import { FILTERS } from './criteria';
import { ThreadList } from './ThreadList';

const chip = (on: boolean): string =>
  `max-w-full truncate rounded-full px-3 py-1 text-xs font-medium transition-colors ${
    on
      ? 'bg-primary text-primary-foreground'
      : 'bg-muted text-muted-foreground hover:text-foreground'
  }`;

/** The middle column: account chips, the search, the filters and the threads. */
export function ThreadListPane() {
  const accounts = useStoreValue(emailStore, (state) => state.accounts);
  const activeAccountId = useStoreValue(emailStore, (state) => state.activeAccountId);
  const search = useStoreValue(emailStore, (state) => state.searchQuery);
  const filter = useStoreValue(emailStore, (state) => state.activeFilter);
  const store = emailStore.getState();
  return (
    <section aria-label="Threads" className="flex w-[22rem] shrink-0 flex-col border-r">
      <div className="flex flex-col gap-3 border-b px-4 pb-3 pt-4">
        {accounts.length > 1 ? (
          <div role="group" aria-label="Accounts" className="flex flex-wrap gap-1">
            <button
              type="button"
              aria-pressed={activeAccountId === null}
              onClick={() => {
                store.setActiveAccountId(null);
              }}
              className={chip(activeAccountId === null)}
            >
              All Inboxes
            </button>
            {accounts.map((account) => (
              <button
                key={account.id}
                type="button"
                aria-pressed={activeAccountId === account.id}
                onClick={() => {
                  store.setActiveAccountId(account.id);
                }}
                className={chip(activeAccountId === account.id)}
              >
                {accountLabel(account)}
              </button>
            ))}
          </div>
        ) : null}
        <label className="relative block">
          <Search
            className="pointer-events-none absolute left-2.5 top-1/2 h-4 w-4 -translate-y-1/2 text-muted-foreground"
            aria-hidden
          />
          <input
            type="search"
            value={search}
            onChange={(event) => {
              store.setSearchQuery(event.target.value);
            }}
            placeholder="Search emails..."
            aria-label="Search emails"
            className="w-full rounded-md border bg-background py-1.5 pl-8 pr-8 text-sm outline-none focus:ring-2 focus:ring-primary/40"
          />
          {search !== '' ? (
            <button
              type="button"
              aria-label="Clear search"
              onClick={() => {
                store.setSearchQuery('');
              }}
              className="absolute right-2 top-1/2 -translate-y-1/2 text-muted-foreground hover:text-foreground"
            >
              <X className="h-4 w-4" />
            </button>
          ) : null}
        </label>
        <div role="group" aria-label="Filter emails" className="flex gap-1">
          {FILTERS.map((key) => (
            <button
              key={key}
              type="button"
              aria-pressed={filter === key}
              onClick={() => {
                store.setActiveFilter(key);
              }}
              className={`${chip(filter === key)} capitalize`}
            >
              {key}
            </button>
          ))}
        </div>
      </div>
      <ThreadList />
    </section>
  );
}
