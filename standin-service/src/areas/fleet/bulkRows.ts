import type { ServiceContext } from '../../core/context.ts';
import { badRequest } from '../../core/errors.ts';
import { FUEL_TYPES, NO_INSURANCE, vehicles, type VehicleRecord } from './records.ts';

// Vehicles registered in bulk: each row checked on its own, the good ones added in one
// transaction, the others answered with what is wrong with each field. Cell values are only ever
// text here; a cell that looks like a formula is kept as the text it is.

export const IMPORT_FIELDS = [
  'registration_number',
  'vin',
  'make',
  'model',
  'year',
  'color',
  'fuel_type',
  'odometer_km',
  'insurance_policy_id',
] as const;
export type ImportField = (typeof IMPORT_FIELDS)[number];
const REQUIRED: readonly ImportField[] = ['registration_number', 'make', 'model'];

export interface RowError {
  row: number;
  data: Record<string, string>;
  errors: { field: string; message: string }[];
}

export interface ImportResult {
  imported: number;
  failed: number;
  errors: RowError[];
}

const LIMITS: Record<ImportField, number> = {
  registration_number: 20,
  vin: 40,
  make: 80,
  model: 80,
  year: 4,
  color: 40,
  fuel_type: 20,
  odometer_km: 12,
  insurance_policy_id: 80,
};

/** A cell as text: numbers and booleans written out, nothing else taken. */
export function cellText(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  return '';
}

/** The rows of a `mapping` (header to field) and `rows` (header to text) call, by field. */
export function mappedRows(
  mapping: Record<string, string>,
  rows: readonly Record<string, unknown>[],
): Record<string, string>[] {
  const pairs = Object.entries(mapping).filter(([, target]) => target !== '');
  for (const [header, target] of pairs) {
    if (!(IMPORT_FIELDS as readonly string[]).includes(target)) {
      throw badRequest(`The column "${header}" is mapped to an unknown field "${target}".`);
    }
  }
  const targets = pairs.map(([, target]) => target);
  const twice = targets.find((target, index) => targets.indexOf(target) !== index);
  if (twice) throw badRequest(`Two columns are mapped to the field "${twice}".`);
  const missing = REQUIRED.filter((key) => !targets.includes(key));
  if (missing.length > 0) {
    throw badRequest(`Map a column to each required field: ${missing.join(', ')}.`);
  }
  return rows.map((row) => {
    const data: Record<string, string> = {};
    for (const [header, target] of pairs) data[target] = cellText(row[header]);
    return data;
  });
}

/** The rows of a `vehicles` call, by field, every value as text. */
export function vehicleRows(list: readonly Record<string, unknown>[]): Record<string, string>[] {
  return list.map((vehicle) => {
    const data: Record<string, string> = {};
    for (const key of IMPORT_FIELDS) data[key] = cellText(vehicle[key]);
    return data;
  });
}

type Checked = { fields: Omit<VehicleRecord, 'id' | 'org_id' | 'created_at' | 'updated_at'> };

const registrationKey = (value: string) => value.trim().replace(/\s+/g, ' ').toUpperCase();

/** One row's fields, or the problems with them. */
function checkRow(data: Record<string, string>): Checked | { errors: RowError['errors'] } {
  const errors: RowError['errors'] = [];
  const text = (key: ImportField) => (data[key] ?? '').trim();
  for (const key of IMPORT_FIELDS) {
    if (text(key).length > LIMITS[key]) {
      errors.push({ field: key, message: `Must be at most ${LIMITS[key]} characters long` });
    }
  }
  for (const key of REQUIRED) {
    if (text(key) === '') errors.push({ field: key, message: 'Required' });
  }
  const registration = registrationKey(text('registration_number'));
  if (registration !== '' && !/^[A-Z0-9 -]+$/.test(registration)) {
    errors.push({
      field: 'registration_number',
      message: 'Use only letters, digits, spaces and dashes',
    });
  }
  let year: number | null = null;
  if (text('year') !== '') {
    year = /^\d{4}$/.test(text('year')) ? Number(text('year')) : NaN;
    if (!(year >= 1990 && year <= 2099)) {
      errors.push({ field: 'year', message: 'Must be a year between 1990 and 2099' });
    }
  }
  let odometer = 0;
  if (text('odometer_km') !== '') {
    const digits = text('odometer_km').replace(/,/g, '');
    odometer = /^\d+$/.test(digits) ? Number(digits) : NaN;
    if (!Number.isSafeInteger(odometer)) {
      errors.push({
        field: 'odometer_km',
        message: 'Must be a whole number of kilometres, 0 or more',
      });
    }
  }
  const fuel = text('fuel_type').toLowerCase() || 'diesel';
  if (!(FUEL_TYPES as readonly string[]).includes(fuel)) {
    errors.push({ field: 'fuel_type', message: `Must be one of ${FUEL_TYPES.join(', ')}` });
  }
  if (errors.length > 0) return { errors };
  const optional = (key: ImportField) => text(key) || null;
  return {
    fields: {
      registration_number: registration,
      vin: optional('vin'),
      chassis_number: null,
      make: text('make'),
      model: text('model'),
      year,
      color: optional('color'),
      fuel_type: fuel as VehicleRecord['fuel_type'],
      odometer_km: odometer,
      insurance_policy_id: optional('insurance_policy_id'),
      status: 'active',
      insurance_status: 'unknown',
      ...NO_INSURANCE,
    },
  };
}

/**
 * Checks every row and adds the good ones in one transaction. A registration seen earlier in the
 * same rows, or already in the fleet, is refused.
 */
export function importRows(
  ctx: ServiceContext,
  orgId: string,
  rows: readonly Record<string, string>[],
): ImportResult {
  const taken = new Set(
    vehicles(ctx)
      .where({ org_id: orgId })
      .map((vehicle) => registrationKey(vehicle.registration_number)),
  );
  const firstRow = new Map<string, number>();
  const good: Checked['fields'][] = [];
  const errors: RowError[] = [];
  rows.forEach((data, row) => {
    const checked = checkRow(data);
    const problems = 'errors' in checked ? [...checked.errors] : [];
    const key = registrationKey(data.registration_number ?? '');
    if (key !== '') {
      const earlier = firstRow.get(key);
      if (taken.has(key)) {
        problems.push({ field: 'registration_number', message: 'Already registered in the fleet' });
      } else if (earlier !== undefined) {
        problems.push({
          field: 'registration_number',
          message: `Duplicate of row ${earlier + 1} in this file`,
        });
      } else if (problems.length === 0) {
        // Only a row that will be added makes later ones duplicates.
        firstRow.set(key, row);
      }
    }
    if (problems.length > 0) errors.push({ row, data: { ...data }, errors: problems });
    else if ('fields' in checked) good.push(checked.fields);
  });
  ctx.store.transaction(() => {
    const now = ctx.clock.iso();
    for (const fields of good) {
      vehicles(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        ...fields,
        created_at: now,
        updated_at: now,
      });
    }
  });
  return { imported: good.length, failed: errors.length, errors };
}
