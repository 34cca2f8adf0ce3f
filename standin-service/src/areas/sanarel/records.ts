import type { ServiceContext } from '../../core/context.ts';
import { badRequest, notFound } from '../../core/errors.ts';

// The stored shapes of the equipment-service area: the geography (country, zone, region,
// district), the name lists, facilities, machines, customers, installations and faults.

export const BASE = '/sanarel/orgs/:orgId';
export type OrgParams = { orgId: string };
export type IdParams = OrgParams & { id: string };

export const OWNERSHIPS = ['PUBLIC', 'PRIVATE'] as const;
export const INSTALLATION_STATUSES = ['OPERATIONAL', 'BROKEN', 'COMPLETE', 'INCOMPLETE'] as const;
export const WARRANTY_STATUSES = ['VALID', 'EXPIRED', 'VOID'] as const;
export const FAULT_STATUSES = ['PENDING', 'IN_PROGRESS', 'COMPLETED', 'CANCELLED'] as const;
export const TRACKING_STATUSES = ['IN_PROGRESS', 'RESOLVED', 'NOT_RESOLVED'] as const;

interface OrgRecord {
  id: string;
  org_id: string;
}

export interface NamedRecord extends OrgRecord {
  name: string;
  created_at: string;
}

export type CountryRecord = NamedRecord;
export interface ZoneRecord extends NamedRecord {
  country_id: string;
}
export interface RegionRecord extends NamedRecord {
  zone_id: string;
  latitude: number | null;
  longitude: number | null;
}
export interface DistrictRecord extends NamedRecord {
  region_id: string;
}

export interface FacilityRecord extends NamedRecord {
  code: string | null;
  district_id: string;
  type_id: string | null;
  ownership: (typeof OWNERSHIPS)[number] | null;
  address: string | null;
  phone: string | null;
  email: string | null;
  latitude: number | null;
  longitude: number | null;
}

export interface MachineRecord extends NamedRecord {
  serial_number: string | null;
  model_number: string | null;
  category_id: string | null;
  manufacturer_id: string | null;
}

export interface CustomerRecord extends NamedRecord {
  email: string | null;
  phone_number: string | null;
  fax: string | null;
  is_active: boolean;
}

export interface FaultRecord extends OrgRecord {
  fault_number: string;
  description: string;
  facility_machine_id: string;
  status: (typeof FAULT_STATUSES)[number];
  technician_id: string | null;
  reported_by: string;
  created_at: string;
  resolved_at: string | null;
}

export interface TrackingRecord extends OrgRecord {
  fault_id: string;
  status: (typeof TRACKING_STATUSES)[number];
  report_text: string | null;
  created_by: string;
  created_at: string;
}

function named<T extends NamedRecord>(
  ctx: ServiceContext,
  table: string,
  parent?: Extract<keyof T, string>,
) {
  const byName = ['org_id', 'name'] as Extract<keyof T, string>[];
  return ctx.store.collection<T>(table, {
    indexes: parent ? [['org_id', parent, 'name'] as Extract<keyof T, string>[], byName] : [byName],
    nocase: ['name'] as Extract<keyof T, string>[],
  });
}

export const countries = (ctx: ServiceContext) => named<CountryRecord>(ctx, 'sanarel_countries');
export const zones = (ctx: ServiceContext) => named<ZoneRecord>(ctx, 'sanarel_zones', 'country_id');
export const regions = (ctx: ServiceContext) =>
  named<RegionRecord>(ctx, 'sanarel_regions', 'zone_id');
export const districts = (ctx: ServiceContext) =>
  named<DistrictRecord>(ctx, 'sanarel_districts', 'region_id');
export const facilityTypes = (ctx: ServiceContext) =>
  named<NamedRecord>(ctx, 'sanarel_facility_types');
export const manufacturers = (ctx: ServiceContext) =>
  named<NamedRecord>(ctx, 'sanarel_manufacturers');
export const machineCategories = (ctx: ServiceContext) =>
  named<NamedRecord>(ctx, 'sanarel_machine_categories');
export const facilities = (ctx: ServiceContext) =>
  named<FacilityRecord>(ctx, 'sanarel_facilities', 'district_id');
export const machines = (ctx: ServiceContext) => named<MachineRecord>(ctx, 'sanarel_machines');
export const customers = (ctx: ServiceContext) => named<CustomerRecord>(ctx, 'sanarel_customers');
export const faults = (ctx: ServiceContext) =>
  ctx.store.collection<FaultRecord>('sanarel_faults', {
    indexes: [['org_id', 'created_at'], ['facility_machine_id']],
    unique: [{ fields: ['org_id', 'fault_number'], message: 'This fault number is taken.' }],
  });
export const trackings = (ctx: ServiceContext) =>
  ctx.store.collection<TrackingRecord>('sanarel_fault_trackings', {
    indexes: [['fault_id', 'created_at']],
  });

/** A record of the organisation by id; another organisation's record is as good as missing. */
export function ownRecord<T extends OrgRecord>(
  found: T | undefined,
  orgId: string,
  what: string,
  field?: string,
): T {
  if (!found || found.org_id !== orgId) {
    const message = `No ${what} of this organization has this id.`;
    throw field ? badRequest(`The field "${field}": ${message}`) : notFound(message);
  }
  return found;
}

/** A record's fields without its organisation. */
export function withoutOrg<T extends OrgRecord>(record: T): Omit<T, 'org_id'> {
  const { org_id: _org, ...fields } = record;
  return fields;
}

/** The name of an optional linked record of the organisation. */
export function nameOf(
  record: { name: string; org_id: string } | undefined,
  orgId: string,
): string | null {
  return record && record.org_id === orgId ? record.name : null;
}
