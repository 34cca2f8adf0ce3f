import { ChevronLeft, ChevronRight } from 'lucide-react';
import { useState } from 'react';
import { DatePicker } from '../../core/components/DatePicker';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import { TabBar } from '../../core/components/TabBar';
import { SelectDropdown } from '../shared/SelectDropdown';
import { vfdApi } from './api';
import { MONTH_NAMES, monthPeriod, newReturnProblem } from './figures';
import { RETURN_TYPES, RETURN_TYPE_LABELS, type ReturnType } from './types';
import { Field } from '../shared/formParts';

type Mode = 'month' | 'range';

interface Props {
  orgId: string;
  onClose: () => void;
  onCreated: () => void;
}

const TYPE_OPTIONS = RETURN_TYPES.map((value) => ({ value, label: RETURN_TYPE_LABELS[value] }));

/** "New VAT Return": a month of a year, or a range of days. */
export function NewReturnDialog({ orgId, onClose, onCreated }: Props) {
  const now = new Date();
  const [mode, setMode] = useState<Mode>('month');
  const [name, setName] = useState('');
  const [year, setYear] = useState(now.getFullYear());
  const [month, setMonth] = useState<number | null>(null);
  const [start, setStart] = useState('');
  const [end, setEnd] = useState('');
  const [type, setType] = useState<ReturnType>('LOCAL');
  const [problem, setProblem] = useState<string | null>(null);
  const [sending, setSending] = useState(false);

  const pickMonth = (index: number, inYear = year) => {
    const period = monthPeriod(inYear, index);
    setMonth(index);
    setStart(period.start);
    setEnd(period.end);
    if (name.trim() === '') setName(`${MONTH_NAMES[index] ?? ''} ${String(inYear)} VAT Return`);
  };
  const changeYear = (next: number) => {
    setYear(next);
    if (month !== null) {
      const period = monthPeriod(next, month);
      setStart(period.start);
      setEnd(period.end);
    }
  };

  const create = () => {
    const refusal = newReturnProblem({ name, start, end });
    setProblem(refusal);
    if (refusal !== null) return;
    setSending(true);
    vfdApi
      .createReturnSession(orgId, {
        name: name.trim(),
        start_date: start,
        end_date: end,
        return_session_type: type,
      })
      .then(() => {
        onClose();
        onCreated();
      })
      .catch((error: unknown) => {
        // The form stays open with what was typed, and says why.
        setSending(false);
        setProblem(error instanceof Error ? error.message : 'Failed to create VAT return');
      });
  };

  const future = (index: number) =>
    year > now.getFullYear() || (year === now.getFullYear() && index > now.getMonth());

  return (
    <DialogFrame title="New VAT Return" onClose={onClose}>
      <TabBar
        tabs={[
          { key: 'month', label: 'Pick Month' },
          { key: 'range', label: 'Custom Range' },
        ]}
        active={mode}
        onSelect={(next) => {
          setMode(next);
        }}
        label="Period"
      />
      <Field label="Name" className="font-medium">
        <input
          className="rounded-md border bg-background px-3 py-2 text-sm font-normal"
          placeholder="e.g. March 2026 VAT Return"
          value={name}
          onChange={(event) => {
            setName(event.target.value);
          }}
        />
      </Field>
      {mode === 'month' ? (
        <div className="flex flex-col gap-2">
          <div className="flex items-center justify-between">
            <button
              type="button"
              className="rounded-md p-1 hover:bg-muted"
              aria-label="Previous year"
              onClick={() => {
                changeYear(year - 1);
              }}
            >
              <ChevronLeft className="h-4 w-4" aria-hidden />
            </button>
            <span className="text-sm font-medium">{String(year)}</span>
            <button
              type="button"
              className="rounded-md p-1 hover:bg-muted"
              aria-label="Next year"
              onClick={() => {
                changeYear(year + 1);
              }}
            >
              <ChevronRight className="h-4 w-4" aria-hidden />
            </button>
          </div>
          <div className="grid grid-cols-4 gap-1">
            {MONTH_NAMES.map((monthName, index) => (
              <button
                key={monthName}
                type="button"
                aria-pressed={month === index}
                className={`rounded-md border px-2 py-1.5 text-sm ${
                  month === index
                    ? 'bg-primary text-primary-foreground'
                    : future(index)
                      ? 'text-muted-foreground hover:bg-muted'
                      : 'hover:bg-muted'
                }`}
                onClick={() => {
                  pickMonth(index);
                }}
              >
                {monthName.slice(0, 3)}
              </button>
            ))}
          </div>
          {start !== '' && end !== '' && (
            <p className="text-center text-xs text-muted-foreground">{`${start} → ${end}`}</p>
          )}
        </div>
      ) : (
        <div className="grid grid-cols-2 gap-2">
          <div className="flex flex-col gap-1 text-sm font-medium">
            Start Date
            <DatePicker value={start} onChange={setStart} label="Start Date" />
          </div>
          <div className="flex flex-col gap-1 text-sm font-medium">
            End Date
            <DatePicker
              value={end}
              onChange={setEnd}
              label="End Date"
              {...(start === '' ? {} : { minDate: start })}
            />
          </div>
        </div>
      )}
      <div className="flex flex-col gap-1 text-sm font-medium">
        Session Type
        <SelectDropdown
          value={type}
          onChange={(value) => {
            setType(value);
          }}
          options={TYPE_OPTIONS}
          aria-label="Session Type"
        />
      </div>
      <FormActions
        error={problem}
        onCancel={onClose}
        confirmLabel={sending ? 'Creating...' : 'Create'}
        confirmDisabled={sending}
        onConfirm={create}
      />
    </DialogFrame>
  );
}
