import { DatePicker } from '../../core/components/DatePicker';
import { Field, FieldGroup, TextInput } from '../shared/formParts';
import { smallButton } from '../shared/formStyles';
import { SelectDropdown } from '../shared/SelectDropdown';
import { NO_FILTERS, type HistoryFilters } from './rules';

const STATUS_OPTIONS = [
  { value: 'all', label: 'All Statuses' },
  { value: 'pending', label: 'Pending' },
  { value: 'sent', label: 'Sent' },
  { value: 'delivered', label: 'Delivered' },
  { value: 'failed', label: 'Failed' },
] as const;

interface Props {
  filters: HistoryFilters;
  onChange: (filters: HistoryFilters) => void;
}

/** The history's filters: a date range, a status and a recipient search. */
export function MessageFilters({ filters, onChange }: Props) {
  const set = (change: Partial<HistoryFilters>) => {
    onChange({ ...filters, ...change });
  };
  const any = Object.values(filters).some((value) => value !== '');
  return (
    <div className="flex flex-wrap items-end gap-3">
      <FieldGroup label="From date">
        <DatePicker
          value={filters.from}
          onChange={(from) => {
            set({ from, ...(filters.to !== '' && filters.to < from ? { to: '' } : {}) });
          }}
        />
      </FieldGroup>
      <FieldGroup label="To date">
        <DatePicker
          value={filters.to}
          onChange={(to) => {
            set({ to });
          }}
          {...(filters.from === '' ? {} : { minDate: filters.from })}
        />
      </FieldGroup>
      <FieldGroup label="Status" className="w-40">
        <SelectDropdown
          aria-label="Status"
          value={filters.status === '' ? 'all' : filters.status}
          options={STATUS_OPTIONS}
          onChange={(status) => {
            set({ status: status === 'all' ? '' : status });
          }}
        />
      </FieldGroup>
      <Field label="Recipient" className="w-56">
        <TextInput
          placeholder="Search recipient..."
          value={filters.recipient}
          onChange={(recipient) => {
            set({ recipient });
          }}
        />
      </Field>
      {any && (
        <button
          type="button"
          className={smallButton}
          onClick={() => {
            onChange(NO_FILTERS);
          }}
        >
          Clear filters
        </button>
      )}
    </div>
  );
}
