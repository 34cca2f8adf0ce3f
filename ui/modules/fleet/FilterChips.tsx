import { Search } from 'lucide-react';
import { fieldClass } from '../shared/formStyles';
import { titleCase } from './looks';

interface ChipsProps<V extends string> {
  label: string;
  values: readonly V[];
  value: V;
  onChange: (value: V) => void;
  /** A chip's text when it is not the value itself. */
  labels?: Partial<Record<V, string>>;
}

/** A row of status chips, one pressed. */
export function FilterChips<V extends string>({
  label,
  values,
  value,
  onChange,
  labels,
}: ChipsProps<V>) {
  return (
    <div role="group" aria-label={label} className="flex flex-wrap gap-1">
      {values.map((one) => (
        <button
          key={one}
          type="button"
          aria-pressed={one === value}
          onClick={() => {
            onChange(one);
          }}
          className={`rounded-full border px-3 py-1 text-xs ${
            one === value ? 'border-primary bg-primary text-primary-foreground' : 'hover:bg-muted'
          }`}
        >
          {labels?.[one] ?? (one === 'all' ? 'All' : titleCase(one))}
        </button>
      ))}
    </div>
  );
}

/** A search box with its icon; the placeholder names it. */
export function SearchBox(props: {
  placeholder: string;
  value: string;
  onChange: (value: string) => void;
}) {
  return (
    <label className="relative w-full max-w-sm">
      <Search className="absolute left-2 top-2 h-4 w-4 text-muted-foreground" aria-hidden />
      <input
        className={`${fieldClass} pl-8`}
        placeholder={props.placeholder}
        aria-label={props.placeholder.replace(/\.+$/, '')}
        value={props.value}
        onChange={(event) => {
          props.onChange(event.target.value);
        }}
      />
    </label>
  );
}
