import { LoaderCircle, Search } from 'lucide-react';
import { useEffect, useRef, useState, type RefObject } from 'react';
import { EMOJI_CATEGORIES, type EmojiCategoryId } from './categories';
import type { EmojiCatalogue, EmojiEntry } from './catalogue';
import { loadEmojiCatalogue, searchEmojis } from './loadCatalogue';

export interface EmojiPickerProps {
  onSelect: (emoji: string) => void;
  /** Called for a press outside the picker, and for Escape. */
  onClose: () => void;
  /** The button that opened the picker: a press on it is not "outside" (it toggles instead). */
  anchorRef?: RefObject<HTMLElement | null>;
  className?: string;
}

function useCatalogue(): { catalogue: EmojiCatalogue | null; failed: boolean } {
  const [catalogue, setCatalogue] = useState<EmojiCatalogue | null>(null);
  const [failed, setFailed] = useState(false);
  useEffect(() => {
    let live = true;
    loadEmojiCatalogue().then(
      (loaded) => {
        if (live) setCatalogue(loaded);
      },
      (error: unknown) => {
        console.error('Failed to load emojis:', error);
        if (live) setFailed(true);
      },
    );
    return () => {
      live = false;
    };
  }, []);
  return { catalogue, failed };
}

/** Emojis by category behind icon tabs, with a search over all of them. */
export function EmojiPicker({ onSelect, onClose, anchorRef, className = '' }: EmojiPickerProps) {
  const { catalogue, failed } = useCatalogue();
  const [categoryId, setCategoryId] = useState<EmojiCategoryId>('smileys');
  const [query, setQuery] = useState('');
  const panel = useRef<HTMLDivElement>(null);
  const grid = useRef<HTMLDivElement>(null);
  const closeRef = useRef(onClose);
  useEffect(() => {
    closeRef.current = onClose;
  }, [onClose]);

  useEffect(() => {
    const onPointerDown = (event: MouseEvent) => {
      if (!(event.target instanceof Node)) return;
      if (panel.current?.contains(event.target)) return;
      if (anchorRef?.current?.contains(event.target)) return;
      closeRef.current();
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') closeRef.current();
    };
    document.addEventListener('mousedown', onPointerDown);
    document.addEventListener('keydown', onKeyDown);
    return () => {
      document.removeEventListener('mousedown', onPointerDown);
      document.removeEventListener('keydown', onKeyDown);
    };
  }, [anchorRef]);

  const searching = query.trim() !== '';
  const category = EMOJI_CATEGORIES.find((entry) => entry.id === categoryId);
  let shown: readonly EmojiEntry[] = [];
  if (catalogue !== null) {
    shown = searching ? searchEmojis(catalogue, query) : catalogue[categoryId];
  }

  return (
    <div
      ref={panel}
      role="dialog"
      aria-label="Emoji picker"
      className={`flex w-80 flex-col overflow-hidden rounded-lg border bg-card text-card-foreground shadow-lg ${className}`}
    >
      <div className="p-2 pb-1">
        <label className="relative block">
          <span className="sr-only">Search emojis</span>
          <Search
            aria-hidden="true"
            className="pointer-events-none absolute left-2.5 top-1/2 h-4 w-4 -translate-y-1/2 text-muted-foreground"
          />
          <input
            type="search"
            autoFocus
            value={query}
            placeholder="Search emojis..."
            onChange={(event) => {
              setQuery(event.target.value);
            }}
            className="h-9 w-full rounded-md border bg-background pl-8 pr-2 text-sm outline-none placeholder:text-muted-foreground focus:ring-2 focus:ring-ring"
          />
        </label>
      </div>
      <div role="tablist" aria-label="Emoji categories" className="flex border-b px-1">
        {EMOJI_CATEGORIES.map(({ id, name, icon: Icon }) => {
          const active = !searching && id === categoryId;
          return (
            <button
              key={id}
              type="button"
              role="tab"
              title={name}
              aria-label={name}
              aria-selected={active}
              onClick={() => {
                setCategoryId(id);
                setQuery('');
                if (grid.current !== null) grid.current.scrollTop = 0;
              }}
              className={
                'flex h-9 flex-1 items-center justify-center border-b-2 transition-colors ' +
                (active
                  ? 'border-primary text-primary'
                  : 'border-transparent text-muted-foreground hover:text-foreground')
              }
            >
              <Icon aria-hidden="true" className="h-4 w-4" />
            </button>
          );
        })}
      </div>
      <div ref={grid} className="h-64 overflow-y-auto p-2">
        <p className="px-1 pb-1 text-xs font-medium text-muted-foreground">
          {searching ? 'Search results' : category?.name}
        </p>
        {catalogue === null ? (
          <div className="flex h-48 items-center justify-center text-sm text-muted-foreground">
            {failed ? (
              'Emojis could not be loaded'
            ) : (
              <LoaderCircle
                role="status"
                aria-label="Loading emojis"
                className="h-5 w-5 animate-spin"
              />
            )}
          </div>
        ) : shown.length === 0 ? (
          <p className="py-12 text-center text-sm text-muted-foreground">No emojis found</p>
        ) : (
          <div className="grid grid-cols-8 gap-0.5">
            {shown.map((entry) => (
              <button
                key={entry.emoji}
                type="button"
                title={entry.label}
                aria-label={entry.label}
                onClick={() => {
                  onSelect(entry.emoji);
                }}
                className="flex aspect-square items-center justify-center rounded-md text-[22px] leading-none transition-colors hover:bg-muted focus-visible:bg-muted focus-visible:outline-none"
              >
                {entry.emoji}
              </button>
            ))}
          </div>
        )}
      </div>
    </div>
  );
}
