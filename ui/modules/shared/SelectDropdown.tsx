import { Check, ChevronDown } from 'lucide-react';
import { useId, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { movedIndex, revealEntry, useAnchoredLayer, useOutsidePress } from './dropdownLayer';

export interface SelectOption<V extends string = string> {
  value: V;
  label: string;
  icon?: ReactNode;
  /** A line shown under the label. */
  description?: string;
}

interface Props<V extends string> {
  value: V | '';
  onChange: (value: V) => void;
  options: readonly SelectOption<V>[];
  placeholder?: string;
  className?: string;
  id?: string;
  disabled?: boolean;
  'aria-label'?: string;
}

/** A button that opens a list of fixed options in the layer above the page. */
export function SelectDropdown<V extends string>({
  value,
  onChange,
  options,
  placeholder = 'Select...',
  className,
  id,
  disabled = false,
  'aria-label': ariaLabel,
}: Props<V>) {
  const [open, setOpen] = useState(false);
  const [active, setActive] = useState(-1);
  const button = useRef<HTMLButtonElement>(null);
  const list = useRef<HTMLUListElement>(null);
  const baseId = useId();
  const listId = `${baseId}-list`;
  const optionId = (index: number) => `${baseId}-option-${String(index)}`;
  const place = useAnchoredLayer(button, open, 256);
  const selectedIndex = options.findIndex((option) => option.value === value);
  const selected = options[selectedIndex];

  const close = () => {
    setOpen(false);
    setActive(-1);
  };
  useOutsidePress(button, list, close, open);

  const show = (index: number) => {
    setOpen(true);
    setActive(index);
    if (index >= 0) revealEntry(optionId(index));
  };
  const choose = (option: SelectOption<V>) => {
    onChange(option.value);
    close();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (!open) {
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        show(selectedIndex >= 0 ? selectedIndex : 0);
      }
      return;
    }
    const moved = movedIndex(event.key, active, options.length);
    if (moved !== null) {
      event.preventDefault();
      show(moved);
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      const option = options[active];
      if (option === undefined) close();
      else choose(option);
    } else if (event.key === 'Escape') {
      // The dialog around the dropdown stays open.
      event.preventDefault();
      event.stopPropagation();
      close();
    } else if (event.key === 'Tab') {
      close();
    }
  };

  return (
    <>
      <button
        ref={button}
        id={id}
        type="button"
        role="combobox"
        aria-label={ariaLabel}
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        aria-activedescendant={open && active >= 0 ? optionId(active) : undefined}
        disabled={disabled}
        onClick={() => {
          if (open) close();
          else show(selectedIndex);
        }}
        onKeyDown={onKeyDown}
        // Full width unless the caller sizes it.
        className={`flex items-center gap-2 rounded-md border bg-background px-3 py-2 text-left text-sm outline-none focus:border-primary focus:ring-2 focus:ring-ring disabled:cursor-not-allowed disabled:opacity-50 ${className ?? 'w-full'}`}
      >
        {selected?.icon}
        <span
          className={`flex-1 truncate ${selected === undefined ? 'text-muted-foreground' : ''}`}
        >
          {selected?.label ?? placeholder}
        </span>
        <ChevronDown className="h-4 w-4 shrink-0 text-muted-foreground" aria-hidden />
      </button>
      {open
        ? createPortal(
            <ul
              ref={list}
              id={listId}
              role="listbox"
              aria-label={ariaLabel}
              style={place}
              className="z-[100] rounded-md border bg-card py-1 text-sm text-card-foreground shadow-lg"
              onMouseDown={(event) => {
                // Focus stays on the button, which handles the keys.
                event.preventDefault();
                // A press in the list is not a press outside the dialog around the control.
                event.stopPropagation();
              }}
            >
              {options.map((option, index) => {
                const isSelected = index === selectedIndex;
                return (
                  <li
                    key={option.value}
                    id={optionId(index)}
                    role="option"
                    aria-selected={isSelected}
                    onMouseEnter={() => {
                      setActive(index);
                    }}
                    onClick={() => {
                      choose(option);
                    }}
                    className={`flex cursor-pointer items-start gap-2 px-3 py-2 ${
                      index === active ? 'bg-muted' : ''
                    } ${isSelected ? 'font-medium text-primary' : ''}`}
                  >
                    {option.icon}
                    <span className="flex min-w-0 flex-1 flex-col">
                      <span className="truncate">{option.label}</span>
                      {option.description === undefined ? null : (
                        <span className="text-xs font-normal text-muted-foreground">
                          {option.description}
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
    </>
  );
}
