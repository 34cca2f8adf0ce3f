import type { ServiceContext } from '../../core/context.ts';
import { notFound } from '../../core/errors.ts';
import { modulePermissions } from '../moduleStaff.ts';

// The stored shapes of the fleet: vehicles with their motor-insurance details, drivers and their
// licences, who drives which vehicle, maintenance jobs, device positions, and the background
// checks of uninsured vehicles.

export const FUEL_TYPES = ['diesel', 'petrol', 'electric', 'hybrid'] as const;
export const VEHICLE_STATUSES = ['active', 'maintenance', 'decommissioned'] as const;
export const INSURANCE_STATUSES = ['active', 'expired', 'pending', 'unknown'] as const;
export const DRIVER_STATUSES = ['active', 'suspended', 'inactive'] as const;
export const MAINTENANCE_TYPES = ['routine', 'repair', 'inspection', 'emergency'] as const;
export const MAINTENANCE_STATUSES = ['scheduled', 'in_progress', 'completed', 'cancelled'] as const;
export const CURRENCIES = ['TZS', 'USD'] as const;

const ALL = modulePermissions('fleet');
const VIEWER = [
  'fleet.vehicles.read',
  'fleet.drivers.read',
  'fleet.assignments.read',
  'fleet.maintenance.read',
  'fleet.tracking.read',
];
export const FLEET_PRESETS: Record<string, readonly string[]> = {
  viewer: VIEWER,
  driver: [...VIEWER, 'fleet.tracking.write'],
  fleet_manager: ALL.filter((key) => key !== 'fleet.settings.manage'),
  admin: ALL,
};

/** The insurance details a policy brings, as the regulator's register words them. */
export interface InsuranceDetails {
  insurance_insurer: string | null;
  insurance_cover_note: string | null;
  insurance_sticker: string | null;
  insurance_product: string | null;
  insurance_start_date: string | null;
  insurance_end_date: string | null;
  insurance_transacting_company: string | null;
  insurance_transacting_company_type: string | null;
  insurance_issue_date: string | null;
  insurance_class: string | null;
  insurance_cover_type: string | null;
  insurance_premium: number | null;
  insurance_currency: string | null;
}

export const INSURANCE_FIELDS = [
  'insurance_insurer',
  'insurance_cover_note',
  'insurance_sticker',
  'insurance_product',
  'insurance_start_date',
  'insurance_end_date',
  'insurance_transacting_company',
  'insurance_transacting_company_type',
  'insurance_issue_date',
  'insurance_class',
  'insurance_cover_type',
  'insurance_premium',
  'insurance_currency',
] as const satisfies readonly (keyof InsuranceDetails)[];

export const NO_INSURANCE: InsuranceDetails = Object.fromEntries(
  INSURANCE_FIELDS.map((key) => [key, null]),
) as unknown as InsuranceDetails;

export interface VehicleRecord extends InsuranceDetails {
  id: string;
  org_id: string;
  registration_number: string;
  vin: string | null;
  chassis_number: string | null;
  make: string;
  model: string;
  year: number | null;
  color: string | null;
  fuel_type: (typeof FUEL_TYPES)[number];
  odometer_km: number;
  insurance_policy_id: string | null;
  status: (typeof VEHICLE_STATUSES)[number];
  insurance_status: (typeof INSURANCE_STATUSES)[number];
  created_at: string;
  updated_at: string;
}

export interface DriverRecord {
  id: string;
  org_id: string;
  full_name: string;
  phone: string | null;
  email: string | null;
  license_number: string;
  license_expiry: string | null;
  status: (typeof DRIVER_STATUSES)[number];
  created_at: string;
}

export interface AssignmentRecord {
  id: string;
  org_id: string;
  vehicle_id: string;
  driver_id: string;
  status: 'active' | 'completed';
  started_at: string;
  ended_at: string | null;
  notes: string | null;
}

export interface MaintenanceRecord {
  id: string;
  org_id: string;
  vehicle_id: string;
  maintenance_type: (typeof MAINTENANCE_TYPES)[number];
  status: (typeof MAINTENANCE_STATUSES)[number];
  description: string;
  cost: number | null;
  currency: (typeof CURRENCIES)[number];
  scheduled_date: string | null;
  completed_date: string | null;
  vendor: string | null;
  odometer_at_service: number | null;
  notes: string | null;
  created_at: string;
}

export interface TrackingRecord {
  id: string;
  org_id: string;
  vehicle_id: string;
  recorded_at: string;
  latitude: number;
  longitude: number;
  speed_kmh: number;
  odometer_km: number | null;
  engine_on: boolean;
  event_type: string;
}

export interface CheckJobRecord {
  id: string;
  org_id: string;
  status: 'running' | 'completed' | 'failed';
  vehicle_ids: string[];
  total: number;
  checked: number;
  found: number;
  linked: number;
  created_by: string;
  created_at: string;
}

/** A spreadsheet kept between its upload and its processing. */
export interface BulkFileRecord {
  id: string;
  org_id: string;
  file_name: string;
  kind: 'xlsx' | 'csv';
  uploaded_by: string;
  created_at: string;
}

export const vehicles = (ctx: ServiceContext) =>
  ctx.store.collection<VehicleRecord>('fleet_vehicles', {
    indexes: [
      ['org_id', 'registration_number'],
      ['org_id', 'created_at'],
    ],
    nocase: ['registration_number'],
    unique: [
      {
        fields: ['org_id', 'registration_number'],
        message: 'A vehicle with this registration number is already in the fleet.',
      },
    ],
  });
export const drivers = (ctx: ServiceContext) =>
  ctx.store.collection<DriverRecord>('fleet_drivers', { indexes: [['org_id', 'full_name']] });
export const assignments = (ctx: ServiceContext) =>
  ctx.store.collection<AssignmentRecord>('fleet_assignments', {
    indexes: [
      ['org_id', 'started_at'],
      ['vehicle_id', 'status'],
      ['driver_id', 'status'],
    ],
  });
export const maintenanceJobs = (ctx: ServiceContext) =>
  ctx.store.collection<MaintenanceRecord>('fleet_maintenance', {
    indexes: [
      ['org_id', 'created_at'],
      ['vehicle_id', 'status'],
    ],
  });
export const trackingEvents = (ctx: ServiceContext) =>
  ctx.store.collection<TrackingRecord>('fleet_tracking', {
    indexes: [
      ['org_id', 'recorded_at'],
      ['vehicle_id', 'recorded_at'],
    ],
  });
export const checkJobs = (ctx: ServiceContext) =>
  ctx.store.collection<CheckJobRecord>('fleet_check_jobs', { indexes: [['org_id']] });
export const bulkFiles = (ctx: ServiceContext) =>
  ctx.store.collection<BulkFileRecord>('fleet_bulk_files', { indexes: [['org_id']] });

/** The organisation's vehicle, else a 404. */
export function vehicleOf(ctx: ServiceContext, orgId: string, id: string): VehicleRecord {
  const vehicle = vehicles(ctx).get(id);
  if (!vehicle || vehicle.org_id !== orgId) {
    throw notFound('No vehicle of this organization has this id.');
  }
  return vehicle;
}

export function driverOf(ctx: ServiceContext, orgId: string, id: string): DriverRecord {
  const driver = drivers(ctx).get(id);
  if (!driver || driver.org_id !== orgId) {
    throw notFound('No driver of this organization has this id.');
  }
  return driver;
}

export function vehicleView(vehicle: VehicleRecord) {
  const { org_id: _org, ...fields } = vehicle;
  return fields;
}

export function driverView(driver: DriverRecord) {
  const { org_id: _org, ...fields } = driver;
  return fields;
}

export function assignmentView(ctx: ServiceContext, assignment: AssignmentRecord) {
  const { org_id: _org, ...fields } = assignment;
  return {
    ...fields,
    vehicle_reg: vehicles(ctx).get(assignment.vehicle_id)?.registration_number ?? '',
    driver_name: drivers(ctx).get(assignment.driver_id)?.full_name ?? '',
  };
}

export function maintenanceView(ctx: ServiceContext, job: MaintenanceRecord) {
  const { org_id: _org, ...fields } = job;
  return { ...fields, vehicle_reg: vehicles(ctx).get(job.vehicle_id)?.registration_number ?? '' };
}

export function checkJobView(job: CheckJobRecord) {
  return {
    job_id: job.id,
    status: job.status,
    total: job.total,
    checked: job.checked,
    found: job.found,
    linked: job.linked,
  };
}
