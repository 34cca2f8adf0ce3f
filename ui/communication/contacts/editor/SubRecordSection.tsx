import { Plus, Trash2 } from 'lucide-react';
import { inputClass } from '../../../core/auth/formParts';
import type { SubList } from '../types';
import { isTempId, type DraftRow } from './draft';
import { LIST_SPECS } from './subRecords';

interface Props {
  list: SubList;
  rows: DraftRow[];
  disabled: boolean;
  onAdd: () => void;
  onChange: (key: string, field: string, value: string) => void;
  onRemove: (key: string) => void;
}

const smallInput = `${inputClass.replace('px-3 py-2', 'px-2.5 py-1.5')} min-w-0`;
const choiceClass = `${smallInput.replace('w-full ', '')} w-32 shrink-0`;

/** One list of the editor: its rows, "+ Add", and "Remove" on each row. */
export function SubRecordSection({ list, rows, disabled, onAdd, onChange, onRemove }: Props) {
  const spec = LIST_SPECS[list];
  const shown = rows.filter((row) => !row.deleted);
  return (
    <section aria-label={spec.title} className="flex flex-col gap-2">
      <div className="flex items-center justify-between">
        <h3 className="text-sm font-semibold">{spec.title}</h3>
        <button
          type="button"
          disabled={disabled}
          onClick={onAdd}
          className="inline-flex items-center gap-1 rounded-md px-2 py-1 text-xs font-medium text-primary hover:bg-primary/10 disabled:opacity-50"
        >
          <Plus className="h-3.5 w-3.5" aria-hidden />
          Add
        </button>
      </div>
      {shown.map((row) => {
        // Created, but the service sent no id back: it can be changed after the next load.
        const frozen = disabled || (row.saved !== null && isTempId(row.id));
        return (
          <div key={row.key} data-testid={`row-${list}`} className="flex items-start gap-2">
            {spec.choiceField === null ? null : (
              <select
                aria-label={`${spec.title} ${spec.choiceField}`}
                value={row.fields[spec.choiceField] ?? ''}
                disabled={frozen}
                onChange={(event) => {
                  if (spec.choiceField !== null)
                    onChange(row.key, spec.choiceField, event.target.value);
                }}
                className={choiceClass}
              >
                {spec.choices.map((choice) => (
                  <option key={choice} value={choice}>
                    {choice}
                  </option>
                ))}
              </select>
            )}
            <div className="grid min-w-0 flex-1 grid-cols-1 gap-2 sm:grid-cols-2">
              {spec.fields.map((field) => (
                <input
                  key={field.name}
                  type={field.type ?? 'text'}
                  aria-label={field.placeholder}
                  placeholder={field.placeholder}
                  value={row.fields[field.name] ?? ''}
                  disabled={frozen}
                  onChange={(event) => {
                    onChange(row.key, field.name, event.target.value);
                  }}
                  className={`${smallInput} ${spec.fields.length === 1 ? 'sm:col-span-2' : ''}`}
                />
              ))}
            </div>
            {row.isPrimary ? (
              <span className="mt-1.5 rounded-full bg-primary/10 px-1.5 py-0.5 text-[10px] font-semibold text-primary">
                Primary
              </span>
            ) : null}
            <button
              type="button"
              title="Remove"
              aria-label="Remove"
              disabled={frozen}
              onClick={() => {
                onRemove(row.key);
              }}
              className="mt-0.5 rounded-md p-1.5 text-muted-foreground hover:bg-destructive/10 hover:text-destructive disabled:opacity-40"
            >
              <Trash2 className="h-4 w-4" aria-hidden />
            </button>
          </div>
        );
      })}
    </section>
  );
}
