import {
  useCallback,
  useEffect,
  useId,
  useRef,
  useState,
  type KeyboardEvent,
  type Ref,
} from 'react';
import { useClickOutside } from '../../../core/workspace/useClickOutside';
import { searchRecipients } from '../api/recipients';
import type { RecipientSuggestion } from '../types';
import { lastSegment, parseRecipient, splitRecipientText, takeSuggestion } from './recipients';

/** Time between the last change and the search it starts. */
export const RECIPIENT_SEARCH_DELAY_MS = 100;

export interface RecipientInputProps {
  /** The field's accessible name ("To", "Cc", "Bcc"). */
  label: string;
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  disabled?: boolean;
  invalid?: boolean;
  inputRef?: Ref<HTMLInputElement>;
  /** Where suggestions come from; the mail contacts search unless a test hands in its own. */
  search?: (text: string) => Promise<RecipientSuggestion[]>;
}

/** The addresses already written in the field, except the segment being typed. */
function writtenAddresses(text: string): Set<string> {
  const pieces = splitRecipientText(text);
  if (!/,\s*$/.test(text)) pieces.pop();
  const found = new Set<string>();
  for (const piece of pieces) {
    try {
      found.add(parseRecipient(piece).email.toLowerCase());
    } catch {
      // An unreadable piece names nobody to leave out.
    }
  }
  return found;
}

const initialOf = (suggestion: RecipientSuggestion): string =>
  (suggestion.display_name?.trim() || suggestion.email_address).charAt(0).toUpperCase();

/**
 * A comma-separated address field that suggests people the user has mailed with as the last
 * address is typed. ↓ and ↑ move through the suggestions, Enter or Tab take one, Escape or a
 * press outside closes them.
 */
export function RecipientInput({
  label,
  value,
  onChange,
  placeholder,
  disabled = false,
  invalid = false,
  inputRef,
  search = searchRecipients,
}: RecipientInputProps) {
  const listId = useId();
  const wrapper = useRef<HTMLDivElement>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const generation = useRef(0);
  const focused = useRef(false);
  const [suggestions, setSuggestions] = useState<RecipientSuggestion[]>([]);
  const [open, setOpen] = useState(false);
  const [highlight, setHighlight] = useState(-1);

  const close = useCallback(() => {
    generation.current += 1;
    setOpen(false);
    setHighlight(-1);
  }, []);
  useClickOutside(wrapper, close, open);

  useEffect(
    () => () => {
      clearTimeout(timer.current);
      generation.current += 1;
    },
    [],
  );

  const runSearch = (text: string) => {
    clearTimeout(timer.current);
    const mine = (generation.current += 1);
    search(lastSegment(text))
      .then((found) => {
        // A late answer for a field the user has left opens nothing over the next one.
        if (mine !== generation.current || !focused.current) return;
        const written = writtenAddresses(text);
        const fresh = found.filter((item) => !written.has(item.email_address.toLowerCase()));
        setSuggestions(fresh);
        setHighlight(-1);
        setOpen(fresh.length > 0);
      })
      .catch((error: unknown) => {
        console.error('[EmailRecipientInput] search failed:', error);
      });
  };

  const change = (text: string) => {
    onChange(text);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      runSearch(text);
    }, RECIPIENT_SEARCH_DELAY_MS);
  };

  const take = (suggestion: RecipientSuggestion) => {
    clearTimeout(timer.current);
    onChange(takeSuggestion(value, suggestion));
    close();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const count = open ? suggestions.length : 0;
    const chosen = count > 0 && highlight >= 0 ? suggestions[highlight] : undefined;
    switch (event.key) {
      case 'ArrowDown':
        if (count === 0) return;
        event.preventDefault();
        setHighlight((at) => (at + 1) % count);
        return;
      case 'ArrowUp':
        if (count === 0) return;
        event.preventDefault();
        setHighlight((at) => (at <= 0 ? count - 1 : at - 1));
        return;
      case 'Enter':
        event.preventDefault();
        if (chosen) take(chosen);
        else runSearch(value);
        return;
      case 'Tab':
        if (!chosen) return;
        event.preventDefault();
        take(chosen);
        return;
      case 'Escape':
        if (!open) return;
        event.preventDefault();
        event.stopPropagation();
        close();
        return;
      default:
    }
  };

  const shown = open && suggestions.length > 0;
  return (
    <div ref={wrapper} className="relative min-w-0 flex-1">
      <input
        ref={inputRef}
        type="text"
        role="combobox"
        aria-label={label}
        aria-expanded={shown}
        aria-controls={listId}
        aria-autocomplete="list"
        aria-invalid={invalid || undefined}
        aria-activedescendant={shown && highlight >= 0 ? `${listId}-${highlight}` : undefined}
        autoComplete="off"
        spellCheck={false}
        disabled={disabled}
        value={value}
        placeholder={placeholder}
        onChange={(event) => {
          change(event.target.value);
        }}
        onKeyDown={onKeyDown}
        onFocus={() => {
          focused.current = true;
        }}
        onBlur={() => {
          focused.current = false;
          close();
        }}
        className={`w-full bg-transparent py-1.5 text-sm outline-none placeholder:text-muted-foreground disabled:opacity-60 ${
          invalid ? 'text-destructive dark:text-red-400' : ''
        }`}
      />
      {shown && (
        <ul
          id={listId}
          role="listbox"
          aria-label={`${label} suggestions`}
          className="absolute left-0 right-0 top-full z-50 mt-1 max-h-64 overflow-y-auto rounded-lg border bg-card py-1 text-card-foreground shadow-lg"
        >
          {suggestions.map((suggestion, index) => {
            const name = suggestion.display_name?.trim() ?? '';
            const count = suggestion.interaction_count ?? 0;
            return (
              <li
                key={suggestion.email_address}
                id={`${listId}-${index}`}
                role="option"
                aria-selected={index === highlight}
                onMouseDown={(event) => {
                  event.preventDefault();
                  take(suggestion);
                }}
                onMouseEnter={() => {
                  setHighlight(index);
                }}
                className={`flex cursor-pointer items-center gap-3 px-3 py-2 ${
                  index === highlight ? 'bg-accent text-accent-foreground' : ''
                }`}
              >
                <span
                  aria-hidden="true"
                  className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full bg-primary/15 text-sm font-semibold text-primary"
                >
                  {initialOf(suggestion)}
                </span>
                <span className="min-w-0 flex-1">
                  {name !== '' && (
                    <span className="block truncate text-sm font-medium">{name}</span>
                  )}
                  <span className="block truncate text-xs text-muted-foreground">
                    {suggestion.email_address}
                  </span>
                </span>
                {count > 1 && (
                  <span className="shrink-0 text-xs text-muted-foreground">{count}x</span>
                )}
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
