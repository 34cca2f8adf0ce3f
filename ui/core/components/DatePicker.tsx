import { CalendarDays, ChevronLeft, ChevronRight } from 'lucide-react';
import { useState } from 'react';
import { dateLabel, isoDate, monthGrid, parseIsoDate, WEEKDAYS } from '../time/calendar';
import { PickerButton, Popover } from './Popover';

interface Props {
  id?: string;
  /** "YYYY-MM-DD", or empty while nothing is chosen. */
  value: string;
  /** Called with the chosen day, "YYYY-MM-DD". */
  onChange: (value: string) => void;
  /** "YYYY-MM-DD": earlier days cannot be picked. */
  minDate?: string;
  placeholder?: string;
  /** Accessible name of the calendar panel. */
  label?: string;
  /** Offers "Clear" (an empty value) while a day is chosen, for dates that may be left out. */
  clearable?: boolean;
}

const monthTitle = (year: number, month: number): string =>
  new Date(year, month, 1).toLocaleDateString('en-GB', { month: 'long', year: 'numeric' });

const footerButton =
  'flex-1 rounded-md py-1.5 text-xs font-medium text-primary hover:bg-primary/10 disabled:opacity-40';

const monthIndex = (year: number, month: number): number => year * 12 + month;

/** A day picked on a Monday-first month of six weeks. */
export function DatePicker({
  id,
  value,
  onChange,
  minDate,
  placeholder = 'Select date',
  label = 'Choose a date',
  clearable = false,
}: Props) {
  const [open, setOpen] = useState(false);
  const today = new Date();
  const todayValue = isoDate(today);
  // Opens on the chosen day's month, else on the first month a day can be picked in.
  const earliest = minDate === undefined ? null : parseIsoDate(minDate);
  const start = parseIsoDate(value) ?? (earliest !== null && earliest > today ? earliest : today);
  const [shown, setShown] = useState({ year: start.getFullYear(), month: start.getMonth() });
  const atEarliestMonth =
    earliest !== null &&
    monthIndex(shown.year, shown.month) <= monthIndex(earliest.getFullYear(), earliest.getMonth());
  const move = (by: number) => {
    const next = new Date(shown.year, shown.month + by, 1);
    setShown({ year: next.getFullYear(), month: next.getMonth() });
  };
  const pick = (day: string) => {
    onChange(day);
    setOpen(false);
  };

  return (
    <Popover
      open={open}
      onClose={() => {
        setOpen(false);
      }}
      label={label}
      trigger={
        <PickerButton
          id={id}
          open={open}
          onToggle={() => {
            if (!open) {
              // Opens on the chosen day's month.
              const shownDay = parseIsoDate(value) ?? new Date();
              setShown({ year: shownDay.getFullYear(), month: shownDay.getMonth() });
            }
            setOpen(!open);
          }}
          icon={CalendarDays}
          text={dateLabel(value)}
          placeholder={placeholder}
        />
      }
    >
      <div className="w-64">
        <div className="mb-2 flex items-center justify-between">
          <button
            type="button"
            title="Previous month"
            aria-label="Previous month"
            disabled={atEarliestMonth}
            onClick={() => {
              move(-1);
            }}
            className="rounded-md p-1 hover:bg-muted disabled:opacity-30"
          >
            <ChevronLeft className="h-4 w-4" aria-hidden />
          </button>
          <span className="text-sm font-semibold">{monthTitle(shown.year, shown.month)}</span>
          <button
            type="button"
            title="Next month"
            aria-label="Next month"
            onClick={() => {
              move(1);
            }}
            className="rounded-md p-1 hover:bg-muted"
          >
            <ChevronRight className="h-4 w-4" aria-hidden />
          </button>
        </div>
        <div className="grid grid-cols-7 gap-0.5 text-center">
          {WEEKDAYS.map((day) => (
            <span key={day} className="py-1 text-[11px] font-medium text-muted-foreground">
              {day}
            </span>
          ))}
          {monthGrid(shown.year, shown.month, today, minDate).map((day) => (
            <button
              key={day.value}
              type="button"
              disabled={day.disabled}
              aria-label={dateLabel(day.value)}
              aria-pressed={day.value === value}
              onClick={() => {
                pick(day.value);
              }}
              className={`h-8 rounded-md text-sm disabled:cursor-not-allowed ${
                day.value === value
                  ? 'bg-primary text-primary-foreground'
                  : day.today
                    ? 'font-semibold text-primary hover:bg-muted'
                    : 'hover:bg-muted'
              } ${day.inMonth ? 'disabled:opacity-40' : 'disabled:opacity-25'}`}
            >
              {day.day}
            </button>
          ))}
        </div>
        <div className="mt-2 flex gap-1">
          <button
            type="button"
            disabled={minDate !== undefined && todayValue < minDate}
            onClick={() => {
              setShown({ year: today.getFullYear(), month: today.getMonth() });
              pick(todayValue);
            }}
            className={footerButton}
          >
            Today
          </button>
          {clearable && value !== '' && (
            <button
              type="button"
              onClick={() => {
                pick('');
              }}
              className={footerButton}
            >
              Clear
            </button>
          )}
        </div>
      </div>
    </Popover>
  );
}
