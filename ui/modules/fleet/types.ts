import type { PermissionDef, RolePreset } from '../shared/modulePermissions';

// The fleet's records as the fleet service sends them, and the module's permissions.

export type FuelType = 'diesel' | 'petrol' | 'electric' | 'hybrid';
export type VehicleStatus = 'active' | 'maintenance' | 'decommissioned';
export type InsuranceStatus = 'active' | 'expired' | 'pending' | 'unknown';

export const FUEL_TYPES: readonly FuelType[] = ['diesel', 'petrol', 'electric', 'hybrid'];
export const INSURANCE_STATUSES: readonly InsuranceStatus[] = [
  'active',
  'expired',
  'pending',
  'unknown',
];

/** The insurance details of a vehicle, as the regulator's records give them. */
export interface InsuranceFields {
  insurance_insurer?: string | null;
  insurance_cover_note?: string | null;
  insurance_sticker?: string | null;
  insurance_product?: string | null;
  insurance_start_date?: string | null;
  insurance_end_date?: string | null;
  insurance_transacting_company?: string | null;
  insurance_transacting_company_type?: string | null;
  insurance_issue_date?: string | null;
  insurance_class?: string | null;
  insurance_cover_type?: string | null;
  insurance_premium?: number | string | null;
  insurance_currency?: string | null;
}

export const INSURANCE_KEYS = [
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
] as const satisfies readonly (keyof InsuranceFields)[];

export interface Vehicle extends InsuranceFields {
  id: string;
  registration_number: string;
  vin?: string | null;
  chassis_number?: string | null;
  make: string;
  model: string;
  year?: number | null;
  color?: string | null;
  fuel_type: FuelType;
  odometer_km: number;
  insurance_policy_id?: string | null;
  status: VehicleStatus;
  insurance_status: InsuranceStatus;
  created_at: string;
}

export interface VehicleInput {
  registration_number: string;
  vin: string | null;
  make: string;
  model: string;
  year: number | null;
  color: string | null;
  fuel_type: FuelType;
  odometer_km: number;
  insurance_policy_id: string | null;
}

export type DriverStatus = 'active' | 'suspended' | 'inactive';

export interface Driver {
  id: string;
  full_name: string;
  phone?: string | null;
  email?: string | null;
  license_number: string;
  license_expiry?: string | null;
  status: DriverStatus;
}

export interface DriverInput {
  full_name: string;
  phone: string | null;
  email: string | null;
  license_number: string;
  license_expiry: string | null;
}

export interface Assignment {
  id: string;
  vehicle_id: string;
  vehicle_reg: string;
  driver_id: string;
  driver_name: string;
  status: 'active' | 'completed';
  started_at: string;
  ended_at?: string | null;
  notes?: string | null;
}

export type MaintenanceType = 'routine' | 'repair' | 'inspection' | 'emergency';
export type MaintenanceStatus = 'scheduled' | 'in_progress' | 'completed' | 'cancelled';

export interface MaintenanceJob {
  id: string;
  vehicle_id: string;
  vehicle_reg: string;
  maintenance_type: MaintenanceType;
  status: MaintenanceStatus;
  description: string;
  cost?: number | string | null;
  currency: 'TZS' | 'USD';
  scheduled_date?: string | null;
  completed_date?: string | null;
  vendor?: string | null;
  odometer_at_service?: number | null;
  notes?: string | null;
  created_at: string;
}

export interface MaintenanceInput {
  vehicle_id: string;
  maintenance_type: MaintenanceType;
  description: string;
  cost: number | null;
  currency: 'TZS' | 'USD';
  scheduled_date: string | null;
  vendor: string | null;
  notes: string | null;
}

export interface Position {
  vehicle_id: string;
  registration_number: string;
  recorded_at: string;
  speed_kmh: number;
  engine_on: boolean;
}

export interface TrailEvent {
  id: string;
  recorded_at: string;
  latitude: number;
  longitude: number;
  speed_kmh: number;
  odometer_km?: number | null;
  engine_on: boolean;
  event_type: string;
}

export interface CheckJobStatus {
  job_id?: string;
  status: string;
  total: number;
  checked: number;
  found: number;
  linked: number;
}

export interface RowProblem {
  field: string;
  message: string;
}

export interface RejectedRow {
  row: number;
  data: Record<string, string>;
  errors: RowProblem[];
}

export interface ImportResult {
  imported: number;
  failed: number;
  errors: RejectedRow[];
}

export const FLEET_PERMISSIONS: readonly PermissionDef[] = [
  { key: 'fleet.vehicles.read', label: 'View Vehicles', group: 'Vehicles' },
  { key: 'fleet.vehicles.write', label: 'Manage Vehicles', group: 'Vehicles' },
  { key: 'fleet.drivers.read', label: 'View Drivers', group: 'Drivers' },
  { key: 'fleet.drivers.write', label: 'Manage Drivers', group: 'Drivers' },
  { key: 'fleet.assignments.read', label: 'View Assignments', group: 'Assignments' },
  { key: 'fleet.assignments.write', label: 'Manage Assignments', group: 'Assignments' },
  { key: 'fleet.maintenance.read', label: 'View Maintenance', group: 'Maintenance' },
  { key: 'fleet.maintenance.write', label: 'Manage Maintenance', group: 'Maintenance' },
  { key: 'fleet.tracking.read', label: 'View Tracking', group: 'Tracking' },
  { key: 'fleet.tracking.write', label: 'Manage Tracking', group: 'Tracking' },
  { key: 'fleet.insurance.read', label: 'View Insurance', group: 'Insurance' },
  { key: 'fleet.settings.manage', label: 'Manage Settings', group: 'Administration' },
];

const ALL = FLEET_PERMISSIONS.map((def) => def.key);
const VIEWER = [
  'fleet.vehicles.read',
  'fleet.drivers.read',
  'fleet.assignments.read',
  'fleet.maintenance.read',
  'fleet.tracking.read',
];

export const FLEET_PRESETS: readonly RolePreset[] = [
  {
    key: 'viewer',
    label: 'Viewer',
    description: 'Read-only access to fleet data',
    permissions: VIEWER,
  },
  {
    key: 'driver',
    label: 'Driver',
    description: 'Viewer access plus tracking write',
    permissions: [...VIEWER, 'fleet.tracking.write'],
  },
  {
    key: 'fleet_manager',
    label: 'Fleet Manager',
    description: 'Full operational access to fleet management',
    permissions: ALL.filter((key) => key !== 'fleet.settings.manage'),
  },
  {
    key: 'admin',
    label: 'Admin',
    description: 'Full access including settings and staff management',
    permissions: ALL,
  },
];
