// The columns of a vehicle spreadsheet: the fields they can fill, how headers are matched to
// fields, and the bodies the import sends.

export type ImportFieldKey =
  | 'registration_number'
  | 'vin'
  | 'make'
  | 'model'
  | 'year'
  | 'color'
  | 'fuel_type'
  | 'odometer_km'
  | 'insurance_policy_id';

export interface ImportField {
  key: ImportFieldKey;
  label: string;
  required: boolean;
  synonyms: readonly string[];
}

export const IMPORT_FIELDS: readonly ImportField[] = [
  {
    key: 'registration_number',
    label: 'Registration Number',
    required: true,
    synonyms: [
      'registration',
      'reg',
      'plate',
      'number plate',
      'reg no',
      'reg number',
      'license plate',
    ],
  },
  {
    key: 'vin',
    label: 'VIN',
    required: false,
    synonyms: ['vin', 'vehicle identification', 'chassis'],
  },
  { key: 'make', label: 'Make', required: true, synonyms: ['make', 'brand', 'manufacturer'] },
  { key: 'model', label: 'Model', required: true, synonyms: ['model'] },
  { key: 'year', label: 'Year', required: false, synonyms: ['year', 'yr'] },
  { key: 'color', label: 'Color', required: false, synonyms: ['color', 'colour'] },
  {
    key: 'fuel_type',
    label: 'Fuel Type',
    required: false,
    synonyms: ['fuel', 'fuel type', 'fuel_type', 'engine', 'engine type'],
  },
  {
    key: 'odometer_km',
    label: 'Odometer (km)',
    required: false,
    synonyms: ['odometer', 'mileage', 'km', 'kilometers', 'kilometres'],
  },
  {
    key: 'insurance_policy_id',
    label: 'Insurance Policy ID',
    required: false,
    synonyms: ['insurance', 'policy', 'policy id', 'insurance id'],
  },
];

/** Header to field; "" skips the column. */
export type ColumnMapping = Record<string, ImportFieldKey | ''>;

/**
 * The automatic mapping: for each header in order, lower-cased and trimmed, the first field not
 * yet taken whose synonyms hold the header exactly or hold a synonym found inside the header; any
 * other column is skipped. Columns named `unnamed` (headers the file left empty) are skipped.
 */
export function autoMap(
  headers: readonly string[],
  unnamed: ReadonlySet<string> = new Set(),
): ColumnMapping {
  const taken = new Set<ImportFieldKey>();
  const mapping: ColumnMapping = {};
  for (const header of headers) {
    mapping[header] = '';
    if (unnamed.has(header)) continue;
    const text = header.toLowerCase().trim();
    const field = IMPORT_FIELDS.find(
      (one) =>
        !taken.has(one.key) &&
        (one.synonyms.includes(text) || one.synonyms.some((synonym) => text.includes(synonym))),
    );
    if (field !== undefined) {
      taken.add(field.key);
      mapping[header] = field.key;
    }
  }
  return mapping;
}

/** The mapping with `field` given to `header` and taken from any other header. */
export function assignColumn(
  mapping: ColumnMapping,
  header: string,
  field: ImportFieldKey | '',
): ColumnMapping {
  const next: ColumnMapping = {};
  for (const [name, current] of Object.entries(mapping)) {
    next[name] = name === header ? field : field !== '' && current === field ? '' : current;
  }
  return next;
}

/** Whether every required field has a column. */
export const requiredMapped = (mapping: ColumnMapping): boolean =>
  IMPORT_FIELDS.filter((field) => field.required).every((field) =>
    Object.values(mapping).includes(field.key),
  );

/** The mapping as sent: skipped headers left out. */
export const mappingBody = (mapping: ColumnMapping): Record<string, string> =>
  Object.fromEntries(Object.entries(mapping).filter(([, field]) => field !== ''));

/** Up to this many rows go in one request; a bigger file is uploaded and processed as a file. */
export const LARGE_FILE_ROWS = 2000;
export const isLargeFile = (rowCount: number): boolean => rowCount > LARGE_FILE_ROWS;

const wholeOr = (text: string, empty: number | null): number | string | null => {
  if (text === '') return empty;
  return /^\d+$/.test(text) ? Number(text) : text;
};

/** Corrected rows as `vehicles`: texts trimmed, empty optional ones null, defaults filled. */
export function vehiclesBody(rows: readonly Record<string, string>[]): Record<string, unknown>[] {
  return rows.map((row) => {
    const text = (key: ImportFieldKey) => (row[key] ?? '').trim();
    const optional = (key: ImportFieldKey) => text(key) || null;
    return {
      registration_number: text('registration_number'),
      make: text('make'),
      model: text('model'),
      vin: optional('vin'),
      color: optional('color'),
      insurance_policy_id: optional('insurance_policy_id'),
      fuel_type: text('fuel_type').toLowerCase() || 'diesel',
      year: wholeOr(text('year'), null),
      odometer_km: wholeOr(text('odometer_km'), 0),
    };
  });
}
