import { Clock } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { QUARTER_HOURS } from '../calendar';
import { PickerButton, Popover } from '../../../core/components/Popover';

interface Props {
  id?: string;
  /** "HH:MM", or empty. */
  value: string;
  onChange: (value: string) => void;
}

/** Where the list opens when nothing is chosen yet. */
const FIRST_SHOWN = '09:00';

/** A quarter hour of the day, each with its part of the day. */
export function TimePicker({ id, value, onChange }: Props) {
  const [open, setOpen] = useState(false);
  const list = useRef<HTMLUListElement>(null);

  useEffect(() => {
    if (!open || list.current === null) return;
    const target = list.current.querySelector<HTMLElement>(
      `[data-time="${value === '' ? FIRST_SHOWN : value}"]`,
    );
    if (target !== null) list.current.scrollTop = target.offsetTop - list.current.clientHeight / 2;
  }, [open, value]);

  return (
    <Popover
      open={open}
      onClose={() => {
        setOpen(false);
      }}
      label="Choose a time"
      trigger={
        <PickerButton
          id={id}
          open={open}
          onToggle={() => {
            setOpen((was) => !was);
          }}
          icon={Clock}
          text={value}
          placeholder="Pick a time"
        />
      }
    >
      <ul ref={list} aria-label="Times" className="relative -m-1 max-h-60 w-44 overflow-y-auto">
        {QUARTER_HOURS.map((slot) => {
          const chosen = slot.value === value;
          return (
            <li key={slot.value} data-time={slot.value}>
              <button
                type="button"
                aria-pressed={chosen}
                onClick={() => {
                  onChange(slot.value);
                  setOpen(false);
                }}
                className={`flex w-full items-center justify-between rounded-md px-3 py-1.5 text-sm ${
                  chosen ? 'bg-primary text-primary-foreground' : 'hover:bg-muted'
                }`}
              >
                <span className="tabular-nums">{slot.value}</span>
                <span
                  className={`text-xs ${chosen ? 'text-primary-foreground/80' : 'text-muted-foreground'}`}
                >
                  {slot.part}
                </span>
              </button>
            </li>
          );
        })}
      </ul>
    </Popover>
  );
}
