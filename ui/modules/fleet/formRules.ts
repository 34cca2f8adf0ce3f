import type {
  DriverInput,
  FuelType,
  MaintenanceInput,
  MaintenanceType,
  VehicleInput,
} from './types';

// Checking the fleet's forms before anything is sent: a refusal names what to fix, and a form
// that is refused sends nothing.

export type Checked<T> = { input: T } | { error: string };

const optional = (text: string) => (text.trim() === '' ? null : text.trim());
const WHOLE = /^\d+$/;

export interface VehicleDraft {
  registration_number: string;
  vin: string;
  make: string;
  model: string;
  year: string;
  color: string;
  fuel_type: FuelType;
  odometer_km: string;
  insurance_policy_id: string;
}

export function checkVehicle(draft: VehicleDraft): Checked<VehicleInput> {
  const registration = draft.registration_number.trim().toUpperCase();
  if (registration === '' || draft.make.trim() === '' || draft.model.trim() === '') {
    return { error: 'Registration number, make, and model are required' };
  }
  const yearText = draft.year.trim();
  const year = yearText === '' ? null : Number(yearText);
  if (year !== null && (!WHOLE.test(yearText) || year < 1990 || year > 2099)) {
    return { error: 'Year must be a whole number from 1990 to 2099' };
  }
  const odometerText = draft.odometer_km.trim().replace(/,/g, '');
  if (odometerText !== '' && !WHOLE.test(odometerText)) {
    return { error: 'Odometer must be a whole number of kilometres, 0 or more' };
  }
  return {
    input: {
      registration_number: registration,
      vin: optional(draft.vin),
      make: draft.make.trim(),
      model: draft.model.trim(),
      year,
      color: optional(draft.color),
      fuel_type: draft.fuel_type,
      odometer_km: odometerText === '' ? 0 : Number(odometerText),
      insurance_policy_id: optional(draft.insurance_policy_id),
    },
  };
}

const DAY = /^(\d{4})-(\d{2})-(\d{2})$/;

/** Whether a "YYYY-MM-DD" text names a real calendar day. */
export function isCalendarDay(text: string): boolean {
  const match = DAY.exec(text);
  if (match === null) return false;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const date = new Date(year, month - 1, day);
  return date.getFullYear() === year && date.getMonth() === month - 1 && date.getDate() === day;
}

export interface DriverDraft {
  full_name: string;
  phone: string;
  email: string;
  license_number: string;
  license_expiry: string;
}

export function checkDriver(draft: DriverDraft): Checked<DriverInput> {
  if (draft.full_name.trim() === '' || draft.license_number.trim() === '') {
    return { error: 'Full name and license number are required' };
  }
  const email = optional(draft.email);
  if (email !== null && !/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email)) {
    return { error: 'Email must be an address such as name@example.com' };
  }
  const expiry = optional(draft.license_expiry);
  if (expiry !== null && !isCalendarDay(expiry)) {
    return { error: 'License expiry must be a date' };
  }
  return {
    input: {
      full_name: draft.full_name.trim(),
      phone: optional(draft.phone),
      email,
      license_number: draft.license_number.trim(),
      license_expiry: expiry,
    },
  };
}

export interface MaintenanceDraft {
  vehicle_id: string;
  maintenance_type: MaintenanceType;
  description: string;
  cost: string;
  currency: 'TZS' | 'USD';
  scheduled_date: string;
  vendor: string;
  notes: string;
}

export function checkMaintenance(draft: MaintenanceDraft): Checked<MaintenanceInput> {
  if (draft.vehicle_id === '' || draft.description.trim() === '') {
    return { error: 'Vehicle and description are required' };
  }
  const costText = draft.cost.trim().replace(/,/g, '');
  const cost = costText === '' ? null : Number(costText);
  if (cost !== null && (!/^\d+(\.\d{1,2})?$/.test(costText) || !Number.isFinite(cost))) {
    return { error: 'Cost must be an amount of 0 or more, such as 150000 or 99.50' };
  }
  const scheduled = optional(draft.scheduled_date);
  if (scheduled !== null && !isCalendarDay(scheduled)) {
    return { error: 'Scheduled date must be a date' };
  }
  return {
    input: {
      vehicle_id: draft.vehicle_id,
      maintenance_type: draft.maintenance_type,
      description: draft.description.trim(),
      cost,
      currency: draft.currency,
      scheduled_date: scheduled,
      vendor: optional(draft.vendor),
      notes: optional(draft.notes),
    },
  };
}
