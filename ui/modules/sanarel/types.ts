// The records of the equipment-service module as the service answers them.

export interface Paged<T> {
  data: T[];
  total: number;
}

export interface NamedItem {
  id: string;
  name: string;
}

export type Country = NamedItem;
export interface Zone extends NamedItem {
  country_id: string;
}
export interface Region extends NamedItem {
  zone_id: string;
  latitude?: number | null;
  longitude?: number | null;
}
export interface District extends NamedItem {
  region_id: string;
}

export type GeoLevel = 'country' | 'zone' | 'region' | 'district';

export type Ownership = 'PUBLIC' | 'PRIVATE';
export const OWNERSHIP_LABELS: Record<Ownership, string> = { PUBLIC: 'Public', PRIVATE: 'Private' };

export interface Facility {
  id: string;
  name: string;
  code: string | null;
  district_id: string;
  district_name: string | null;
  region_name: string | null;
  zone_name: string | null;
  type_id: string | null;
  type_name: string | null;
  ownership: Ownership | null;
  address: string | null;
  phone: string | null;
  email: string | null;
  latitude: number | null;
  longitude: number | null;
}

export interface FacilityFormValues {
  name: string;
  code: string;
  district_id: string;
  type_id: string;
  ownership: Ownership | '';
  address: string;
  phone: string;
  email: string;
  latitude: string;
  longitude: string;
}

export interface Machine {
  id: string;
  name: string;
  serial_number: string | null;
  model_number: string | null;
  category_id: string | null;
  category_name: string | null;
  manufacturer_id: string | null;
  manufacturer_name: string | null;
}

export interface Customer {
  id: string;
  name: string;
  email: string | null;
  phone_number: string | null;
  fax: string | null;
  is_active: boolean;
  created_at: string;
}

export const INSTALLATION_STATUSES = ['OPERATIONAL', 'BROKEN', 'COMPLETE', 'INCOMPLETE'] as const;
export type InstallationStatus = (typeof INSTALLATION_STATUSES)[number];
export const WARRANTY_STATUSES = ['VALID', 'EXPIRED', 'VOID'] as const;
export type WarrantyStatus = (typeof WARRANTY_STATUSES)[number];

export interface Installation {
  id: string;
  customer_id: string | null;
  customer_name: string | null;
  machine_id: string;
  machine_name: string | null;
  facility_id: string;
  facility_name: string | null;
  latitude: number | null;
  longitude: number | null;
  installation_date: string | null;
  status: InstallationStatus;
  department: string | null;
  warranty_status: WarrantyStatus;
  warranty_start_date: string | null;
  warranty_end_date: string | null;
  warranty_period: number | null;
  report_text: string | null;
  has_document?: boolean;
  document_name?: string | null;
}

/**
 * An installation as a form holds it (a new installation, or a task's `form_data`): text fields as
 * typed; `parseInstallationValues` turns them into what the service takes.
 */
export interface InstallationFormValues {
  customer_id: string;
  machine_id: string;
  facility_id: string;
  latitude: string;
  longitude: string;
  installation_date: string;
  status: InstallationStatus;
  department: string;
  warranty_status: WarrantyStatus;
  warranty_start_date: string;
  /** Months as typed (a whole number), or years when the form asks in years. */
  warranty_period: string;
  /** HTML from the report editor. */
  report_text: string;
}

/** The body of POST/PUT /installations. */
export interface InstallationInput {
  customer_id: string | null;
  machine_id: string;
  facility_id: string;
  latitude: number | null;
  longitude: number | null;
  installation_date: string | null;
  status: InstallationStatus;
  department: string | null;
  warranty_status: WarrantyStatus;
  warranty_start_date: string | null;
  warranty_period: number | null;
  report_text: string | null;
}

export const FAULT_STATUSES = ['PENDING', 'IN_PROGRESS', 'COMPLETED', 'CANCELLED'] as const;
export type FaultStatus = (typeof FAULT_STATUSES)[number];
export const TRACKING_STATUSES = ['IN_PROGRESS', 'RESOLVED', 'NOT_RESOLVED'] as const;
export type TrackingStatus = (typeof TRACKING_STATUSES)[number];

export interface Fault {
  id: string;
  fault_number: string;
  description: string;
  facility_name: string | null;
  machine_name: string | null;
  facility_machine_id: string;
  status: FaultStatus;
  technician_id: string | null;
  created_at: string;
}

export interface FaultTracking {
  id: string;
  status: TrackingStatus;
  report_text: string | null;
  created_at: string;
}

export interface Dashboard {
  live: {
    machines_total: number;
    facilities_total: number;
    active_faults: number;
    installations_total: number;
    tasks_by_status: Record<string, number>;
    warranty_by_status: Record<string, number>;
  };
  computed: {
    avg_fault_resolution_days: number | null;
    warranty_expiry_alerts: Record<string, number>;
  };
  computed_at: string | null;
}

export interface UploadTicket {
  upload_url: string;
  s3_key: string;
}
