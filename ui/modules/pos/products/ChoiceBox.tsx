import { useId, useState } from 'react';

interface Props {
  id?: string;
  label: string;
  /** The chosen option's text. */
  value: string;
  options: readonly { value: string; label: string }[];
  onChoose: (value: string) => void;
  /** Shown when nothing matches and no extra entry is offered. */
  emptyText: string;
  /** An extra first entry (clear, create), given the typed text. */
  extra?: (text: string) => { label: string; run: () => void } | null;
  placeholder?: string;
  /** Shows at most this many matches. */
  limit?: number;
}

/**
 * A box to type in that filters a list of choices. Leaving it with text that is no choice puts
 * the chosen one back.
 */
export function ChoiceBox({
  id,
  label,
  value,
  options,
  onChoose,
  emptyText,
  extra,
  placeholder,
  limit,
}: Props) {
  const listId = useId();
  const [text, setText] = useState<string | null>(null);
  const typed = text ?? '';
  const open = text !== null;
  const shown = options
    .filter((option) => option.label.toLowerCase().includes(typed.trim().toLowerCase()))
    .slice(0, limit ?? options.length);
  const first = extra?.(typed.trim()) ?? null;
  const close = () => {
    setText(null);
  };
  return (
    <div className="relative">
      <input
        id={id}
        aria-label={label}
        role="combobox"
        aria-expanded={open}
        aria-controls={listId}
        placeholder={placeholder}
        className="w-full rounded-md border bg-background px-3 py-2 text-sm"
        value={open ? typed : value}
        onFocus={() => {
          setText('');
        }}
        onChange={(event) => {
          setText(event.target.value);
        }}
        onBlur={close}
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.stopPropagation();
            close();
          }
        }}
      />
      {open && (
        <ul
          id={listId}
          role="listbox"
          className="absolute z-30 mt-1 max-h-56 w-full overflow-auto rounded-md border bg-card text-sm text-card-foreground shadow"
        >
          {first !== null && (
            <li
              role="option"
              aria-selected={false}
              className="cursor-pointer px-3 py-1.5 hover:bg-muted"
              onMouseDown={(event) => {
                event.preventDefault();
                first.run();
                close();
              }}
            >
              {first.label}
            </li>
          )}
          {shown.map((option) => (
            <li
              key={option.value}
              role="option"
              aria-selected={option.label === value}
              className={`cursor-pointer px-3 py-1.5 hover:bg-muted ${option.label === value ? 'font-medium' : ''}`}
              onMouseDown={(event) => {
                event.preventDefault();
                onChoose(option.value);
                close();
              }}
            >
              {option.label}
            </li>
          ))}
          {shown.length === 0 && first === null && (
            <li className="px-3 py-1.5 text-muted-foreground">{emptyText}</li>
          )}
        </ul>
      )}
    </div>
  );
}
