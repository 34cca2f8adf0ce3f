import { Check, ChevronDown, Loader2, X } from 'lucide-react';
import { useEffect, useId, useRef, useState, type KeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { movedIndex, revealEntry, useAnchoredLayer, useOutsidePress } from './dropdownLayer';

export interface SearchOption {
  value: string;
  label: string;
  /** Shown in small muted text after the label. */
  sublabel?: string;
}

interface Props {
  /** The chosen value; empty for none. */
  value: string;
  /** Called with the chosen value, or the empty text when cleared. */
  onChange: (value: string) => void;
  /** The options matching the typed text. */
  onSearch: (text: string) => Promise<SearchOption[]>;
  placeholder?: string;
  /** The entry that stands for no value. */
  emptyLabel?: string;
  className?: string;
  debounceMs?: number;
  id?: string;
  disabled?: boolean;
  'aria-label'?: string;
}

/** The list's element id, for screens and tests that look for the open list. */
export const SEARCHABLE_LIST_ID = 'searchable-dropdown-portal';
const FOCUS_DELAY_MS = 50;

/** A chosen value with its label; opening it searches the options as the user types. */
export function SearchableDropdown({
  value,
  onChange,
  onSearch,
  placeholder = 'Select...',
  emptyLabel = 'None',
  className,
  debounceMs = 300,
  id,
  disabled = false,
  'aria-label': ariaLabel,
}: Props) {
  const [open, setOpen] = useState(false);
  const [text, setText] = useState('');
  const [options, setOptions] = useState<SearchOption[]>([]);
  const [searching, setSearching] = useState(false);
  // Entry 0 is the empty entry; option i is entry i + 1.
  const [active, setActive] = useState(-1);
  // Labels of every option any search has returned, so a value shows its label once seen.
  const [labels, setLabels] = useState<ReadonlyMap<string, string>>(new Map());
  const control = useRef<HTMLDivElement>(null);
  const list = useRef<HTMLUListElement>(null);
  const input = useRef<HTMLInputElement>(null);
  const toggle = useRef<HTMLButtonElement>(null);
  const timers = useRef({ debounce: 0, focus: 0 });
  const latestSearch = useRef(0);
  const mounted = useRef(false);
  const searchedOnMount = useRef(false);
  const refocus = useRef(false);
  const search = useRef(onSearch);
  const baseId = useId();
  const entryId = (index: number) => `${baseId}-entry-${String(index)}`;
  const place = useAnchoredLayer(control, open, 208);

  useEffect(() => {
    search.current = onSearch;
  });

  const runSearch = (query: string) => {
    const ticket = ++latestSearch.current;
    const current = () => mounted.current && ticket === latestSearch.current;
    setSearching(true);
    Promise.resolve()
      .then(() => search.current(query))
      .then(
        (found) => {
          if (!current()) return;
          const usable = Array.isArray(found) ? found : [];
          setOptions(usable);
          setLabels((known) => {
            const next = new Map(known);
            for (const option of usable) next.set(option.value, option.label);
            return next;
          });
        },
        (error: unknown) => {
          if (!current()) return;
          console.warn('[Dropdown] search failed:', error);
          setOptions([]);
        },
      )
      .finally(() => {
        if (current()) setSearching(false);
      });
  };

  const schedule = (query: string) => {
    window.clearTimeout(timers.current.debounce);
    timers.current.debounce = window.setTimeout(() => {
      runSearch(query);
    }, debounceMs);
  };

  useEffect(() => {
    mounted.current = true;
    if (!searchedOnMount.current) {
      searchedOnMount.current = true;
      runSearch('');
    }
    const pending = timers.current;
    return () => {
      mounted.current = false;
      window.clearTimeout(pending.debounce);
      window.clearTimeout(pending.focus);
    };
    // Runs on mount only: later searches follow the user's typing.
  }, []);

  useEffect(() => {
    if (open || !refocus.current) return;
    refocus.current = false;
    toggle.current?.focus();
  }, [open]);

  const close = (returnFocus = false) => {
    window.clearTimeout(timers.current.debounce);
    window.clearTimeout(timers.current.focus);
    refocus.current = returnFocus;
    setOpen(false);
    setActive(-1);
  };
  useOutsidePress(control, list, close, open);

  const show = () => {
    setOpen(true);
    setText('');
    setActive(-1);
    schedule('');
    window.clearTimeout(timers.current.focus);
    timers.current.focus = window.setTimeout(() => input.current?.focus(), FOCUS_DELAY_MS);
  };

  const choose = (chosen: string, returnFocus = false) => {
    onChange(chosen);
    setText('');
    close(returnFocus);
  };

  const clear = () => {
    onChange('');
    runSearch('');
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const moved = movedIndex(event.key, active, options.length + 1);
    if (moved !== null && event.key !== 'Home' && event.key !== 'End') {
      event.preventDefault();
      setActive(moved);
      revealEntry(entryId(moved));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      if (active === 0) choose('', true);
      else if (active > 0) {
        const option = options[active - 1];
        if (option !== undefined) choose(option.value, true);
      }
    } else if (event.key === 'Escape') {
      // The dialog around the dropdown stays open.
      event.preventDefault();
      event.stopPropagation();
      close(true);
    } else if (event.key === 'Tab') {
      close();
    }
  };

  const shownLabel = value === '' ? emptyLabel : (labels.get(value) ?? emptyLabel);
  const emptyText = text === '' ? 'No options available' : 'No results found';
  const entryClass = (index: number) =>
    `flex cursor-pointer items-center gap-2 px-3 py-2 ${index === active ? 'bg-muted' : ''}`;

  return (
    <div ref={control} className={`relative ${className ?? ''}`}>
      {open ? (
        <div className="flex items-center gap-2 rounded-md border border-primary bg-background px-3 py-2 text-sm ring-2 ring-ring">
          <input
            ref={input}
            id={id}
            role="combobox"
            aria-label={ariaLabel}
            aria-expanded
            aria-controls={SEARCHABLE_LIST_ID}
            aria-autocomplete="list"
            aria-activedescendant={active >= 0 ? entryId(active) : undefined}
            aria-busy={searching}
            value={text}
            placeholder={placeholder}
            onChange={(event) => {
              setText(event.target.value);
              setActive(-1);
              schedule(event.target.value);
            }}
            onKeyDown={onKeyDown}
            className="min-w-0 flex-1 bg-transparent outline-none placeholder:text-muted-foreground"
          />
          {searching ? (
            <Loader2
              className="h-4 w-4 shrink-0 animate-spin text-muted-foreground"
              aria-label="Searching"
            />
          ) : null}
        </div>
      ) : (
        <div className="flex items-center gap-1 rounded-md border bg-background text-sm focus-within:border-primary focus-within:ring-2 focus-within:ring-ring">
          <button
            ref={toggle}
            id={id}
            type="button"
            role="combobox"
            aria-label={ariaLabel}
            aria-haspopup="listbox"
            aria-expanded={false}
            disabled={disabled}
            onClick={show}
            onKeyDown={(event) => {
              if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
                event.preventDefault();
                show();
              }
            }}
            className="flex min-w-0 flex-1 items-center gap-2 px-3 py-2 text-left outline-none disabled:cursor-not-allowed disabled:opacity-50"
          >
            <span className={`flex-1 truncate ${value === '' ? 'text-muted-foreground' : ''}`}>
              {shownLabel}
            </span>
            <ChevronDown className="h-4 w-4 shrink-0 text-muted-foreground" aria-hidden />
          </button>
          {value !== '' && !disabled ? (
            <button
              type="button"
              aria-label="Clear selection"
              title="Clear selection"
              onClick={clear}
              className="mr-1 rounded p-1 text-muted-foreground hover:bg-muted hover:text-foreground"
            >
              <X className="h-3.5 w-3.5" aria-hidden />
            </button>
          ) : null}
        </div>
      )}
      {open
        ? createPortal(
            <ul
              ref={list}
              id={SEARCHABLE_LIST_ID}
              role="listbox"
              aria-label={ariaLabel}
              style={place}
              className="z-[100] rounded-md border bg-card py-1 text-sm text-card-foreground shadow-lg"
              onMouseDown={(event) => {
                // Focus stays in the text box, which handles the keys.
                event.preventDefault();
                // A press in the list is not a press outside the dialog around the control.
                event.stopPropagation();
              }}
            >
              <li
                id={entryId(0)}
                role="option"
                aria-selected={value === ''}
                onMouseEnter={() => {
                  setActive(0);
                }}
                onClick={() => {
                  choose('');
                }}
                className={`${entryClass(0)} italic text-muted-foreground`}
              >
                {emptyLabel}
              </li>
              {options.length === 0 && !searching ? (
                <li role="presentation" className="px-3 py-2 text-muted-foreground">
                  {emptyText}
                </li>
              ) : null}
              {options.map((option, index) => {
                const isSelected = option.value === value;
                return (
                  <li
                    key={option.value}
                    id={entryId(index + 1)}
                    role="option"
                    aria-selected={isSelected}
                    onMouseEnter={() => {
                      setActive(index + 1);
                    }}
                    onClick={() => {
                      choose(option.value);
                    }}
                    className={`${entryClass(index + 1)} ${isSelected ? 'font-medium text-primary' : ''}`}
                  >
                    <span className="min-w-0 flex-1 truncate">
                      {option.label}
                      {option.sublabel === undefined ? null : (
                        <span className="ml-2 text-xs font-normal text-muted-foreground">
                          {option.sublabel}
                        </span>
                      )}
                    </span>
                    {isSelected ? <Check className="h-4 w-4 shrink-0" aria-hidden /> : null}
                  </li>
                );
              })}
            </ul>,
            document.body,
          )
        : null}
    </div>
  );
}
