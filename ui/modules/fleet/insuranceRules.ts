import { INSURANCE_KEYS, type InsuranceStatus, type Vehicle } from './types';

// Insurance of the fleet: realtime updates merged into the listed vehicles, the expiry periods of
// the forecast, the lists by status or period, and their CSV exports.

export const FLEET_INSURANCE_EVENT_TYPE = 'fleet_insurance_updated';

/**
 * A vehicle list with one "fleet_insurance_updated" event applied: in the matching vehicle the
 * insurance status is replaced when the event's is not empty, every other carried field when the
 * event has a value for it (null or absent keeps what was there).
 */
export function mergeInsuranceEvent(
  vehicles: readonly Vehicle[],
  event: Record<string, unknown>,
): Vehicle[] {
  const id = event.vehicle_id;
  if (typeof id !== 'string' || !vehicles.some((vehicle) => vehicle.id === id)) {
    return [...vehicles];
  }
  return vehicles.map((vehicle) => {
    if (vehicle.id !== id) return vehicle;
    const next: Record<string, unknown> = { ...vehicle };
    const status = event.insurance_status;
    if (typeof status === 'string' && status !== '') next.insurance_status = status;
    for (const key of [...INSURANCE_KEYS, 'chassis_number']) {
      const value = event[key];
      if (value !== null && value !== undefined) next[key] = value;
    }
    return next as unknown as Vehicle;
  });
}

export type PeriodKey =
  'today' | 'tomorrow' | 'this_week' | 'next_week' | 'this_month' | 'next_month';

export const PERIODS: readonly { key: PeriodKey; label: string; title: string }[] = [
  { key: 'today', label: 'Today', title: 'Expiring Today' },
  { key: 'tomorrow', label: 'Tomorrow', title: 'Expiring Tomorrow' },
  { key: 'this_week', label: 'This Week', title: 'Expiring This Week' },
  { key: 'next_week', label: 'Next Week', title: 'Expiring Next Week' },
  { key: 'this_month', label: 'This Month', title: 'Expiring This Month' },
  { key: 'next_month', label: 'Next Month', title: 'Expiring Next Month' },
];

const addDays = (day: Date, days: number) =>
  new Date(day.getFullYear(), day.getMonth(), day.getDate() + days);

/** Each period as [start, end) in local time, from the local midnight of `now`'s day. */
export function periodBounds(now: Date): Record<PeriodKey, [Date, Date]> {
  const today = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  const weekday = today.getDay();
  const firstOfNext = new Date(today.getFullYear(), today.getMonth() + 1, 1);
  const firstOfAfter = new Date(today.getFullYear(), today.getMonth() + 2, 1);
  return {
    today: [today, addDays(today, 1)],
    tomorrow: [addDays(today, 1), addDays(today, 2)],
    this_week: [today, addDays(today, 7 - weekday)],
    next_week: [addDays(today, 7 - weekday), addDays(today, 14 - weekday)],
    this_month: [today, firstOfNext],
    next_month: [firstOfNext, firstOfAfter],
  };
}

/** A policy's end as a local moment: its space read as "T"; null when unreadable. */
export function endMoment(value: string | null | undefined): Date | null {
  if (value === null || value === undefined || value.trim() === '') return null;
  const text = value.trim().replace(' ', 'T');
  const moment = new Date(/^\d{4}-\d{2}-\d{2}$/.test(text) ? `${text}T00:00:00` : text);
  return Number.isNaN(moment.getTime()) ? null : moment;
}

/** The vehicles with an active policy ending in the period, earliest end first. */
export function expiringIn(vehicles: readonly Vehicle[], key: PeriodKey, now: Date): Vehicle[] {
  const [start, end] = periodBounds(now)[key];
  return vehicles
    .filter((vehicle) => vehicle.insurance_status === 'active')
    .map((vehicle) => ({ vehicle, at: endMoment(vehicle.insurance_end_date) }))
    .filter(({ at }) => at !== null && at >= start && at < end)
    .sort((a, b) => (a.at?.getTime() ?? 0) - (b.at?.getTime() ?? 0))
    .map(({ vehicle }) => vehicle);
}

/** Active vehicles (in service) with an insurance status. */
export const withInsuranceStatus = (vehicles: readonly Vehicle[], status: InsuranceStatus) =>
  vehicles.filter((vehicle) => vehicle.status === 'active' && vehicle.insurance_status === status);

export const STATUS_TITLES: Record<InsuranceStatus, string> = {
  active: 'Active Insurance',
  expired: 'Expired Insurance',
  pending: 'Pending Insurance',
  unknown: 'Not Insured / Unknown',
};

/** Vehicles whose registration, make, model or insurer holds the text. */
export function searchInsured(vehicles: readonly Vehicle[], search: string): Vehicle[] {
  const needle = search.trim().toLowerCase();
  if (needle === '') return [...vehicles];
  return vehicles.filter((vehicle) =>
    [vehicle.registration_number, vehicle.make, vehicle.model, vehicle.insurance_insurer].some(
      (value) => value?.toLowerCase().includes(needle) === true,
    ),
  );
}

const cell = (value: string | number | null | undefined): string =>
  value === null || value === undefined ? '' : String(value);

export const STATUS_CSV_HEADER = [
  'Registration',
  'Make',
  'Model',
  'Year',
  'Insurance Status',
  'Insurer',
  'Cover Note',
  'Sticker',
  'Product',
  'Start Date',
  'End Date',
  'Transacting Company',
  'Company Type',
  'Issue Date',
  'Class',
  'Cover Type',
  'Premium',
  'Currency',
  'Chassis No.',
  'VIN',
];

export const statusCsvRow = (vehicle: Vehicle): string[] =>
  [
    vehicle.registration_number,
    vehicle.make,
    vehicle.model,
    vehicle.year,
    vehicle.insurance_status,
    vehicle.insurance_insurer,
    vehicle.insurance_cover_note,
    vehicle.insurance_sticker,
    vehicle.insurance_product,
    vehicle.insurance_start_date,
    vehicle.insurance_end_date,
    vehicle.insurance_transacting_company,
    vehicle.insurance_transacting_company_type,
    vehicle.insurance_issue_date,
    vehicle.insurance_class,
    vehicle.insurance_cover_type,
    vehicle.insurance_premium,
    vehicle.insurance_currency,
    vehicle.chassis_number,
    vehicle.vin,
  ].map(cell);

export const EXPIRY_CSV_HEADER = [
  'Registration',
  'Make',
  'Model',
  'Year',
  'Insurer',
  'Cover Note',
  'Product',
  'Start Date',
  'Expiry Date',
  'Sticker',
];

export const expiryCsvRow = (vehicle: Vehicle): string[] =>
  [
    vehicle.registration_number,
    vehicle.make,
    vehicle.model,
    vehicle.year,
    vehicle.insurance_insurer,
    vehicle.insurance_cover_note,
    vehicle.insurance_product,
    vehicle.insurance_start_date,
    vehicle.insurance_end_date,
    vehicle.insurance_sticker,
  ].map(cell);

/** Today's UTC date, "YYYY-MM-DD", as export names carry it. */
export const utcDay = (now: Date = new Date()): string => now.toISOString().slice(0, 10);
