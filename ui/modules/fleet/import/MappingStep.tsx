import { FormActions } from '../../../core/components/FormActions';
import { DataTable } from '../../shared/formParts';
import { cellClass, fieldClass } from '../../shared/formStyles';
import {
  IMPORT_FIELDS,
  assignColumn,
  isLargeFile,
  requiredMapped,
  type ColumnMapping,
  type ImportFieldKey,
} from './importFields';
import type { ParsedSheet } from './spreadsheet';

interface Props {
  sheet: ParsedSheet;
  mapping: ColumnMapping;
  error: string | null;
  onChange: (mapping: ColumnMapping) => void;
  onCancel: () => void;
  onImport: () => void;
}

const SAMPLE_ROWS = 3;

/** Which column fills which vehicle field. */
export function MappingStep({ sheet, mapping, error, onChange, onCancel, onImport }: Props) {
  const count = sheet.rows.length;
  const ready = requiredMapped(mapping);
  return (
    <div className="flex min-h-0 flex-col gap-3">
      <p className="text-sm">
        {`${count.toLocaleString()} rows detected — map columns to vehicle fields`}
      </p>
      {isLargeFile(count) && (
        <p className="rounded-md bg-muted px-3 py-2 text-sm">
          Large file — will be uploaded to server for processing.
        </p>
      )}
      <div className="max-h-[55vh] overflow-auto">
        <DataTable headings={['Column', 'Sample', 'Vehicle field']}>
          {sheet.headers.map((header) => {
            const current = mapping[header] ?? '';
            const sample = sheet.rows
              .slice(0, SAMPLE_ROWS)
              .map((row) => row[header] ?? '')
              .filter((value) => value !== '')
              .join(', ');
            return (
              <tr key={header} className="border-t">
                <td className={`${cellClass} font-medium`}>{header}</td>
                <td className={`${cellClass} max-w-[16rem] truncate text-muted-foreground`}>
                  {sample || '-'}
                </td>
                <td className={cellClass}>
                  <select
                    aria-label={`Field for ${header}`}
                    className={fieldClass}
                    value={current}
                    onChange={(event) => {
                      onChange(
                        assignColumn(mapping, header, event.target.value as ImportFieldKey | ''),
                      );
                    }}
                  >
                    <option value="">— Skip this column —</option>
                    {IMPORT_FIELDS.map((field) => {
                      const elsewhere =
                        field.key !== current && Object.values(mapping).includes(field.key);
                      return (
                        <option key={field.key} value={field.key} disabled={elsewhere}>
                          {`${field.label}${field.required ? ' *' : ''}${elsewhere ? ' (already mapped)' : ''}`}
                        </option>
                      );
                    })}
                  </select>
                </td>
              </tr>
            );
          })}
        </DataTable>
      </div>
      <FormActions
        error={error}
        onCancel={onCancel}
        confirmLabel={`Import ${count.toLocaleString()} Vehicles`}
        confirmDisabled={!ready}
        onConfirm={onImport}
      />
    </div>
  );
}
