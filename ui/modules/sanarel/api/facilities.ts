import type { Facility, FacilityFormValues, Paged } from '../types';
import { asPage, client, pathOf, query, required } from './common';

export interface FacilityFilters {
  search?: string;
  district_id?: string;
  type_id?: string;
  ownership?: string;
  page?: number;
  per_page?: number;
}

export const listFacilities = async (
  orgId: string,
  filters: FacilityFilters = {},
): Promise<Paged<Facility>> =>
  asPage<Facility>(await client.get(orgId, `/facilities${query({ ...filters })}`));

export const getFacility = (orgId: string, id: string) =>
  required(client.get<Facility>(orgId, pathOf`/facilities/${id}`));

/** A decimal as typed, or null when blank; NaN when it is not a number. */
export function decimalOrNull(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === '') return null;
  return /^[-+]?\d+(\.\d+)?$/.test(trimmed) ? Number(trimmed) : Number.NaN;
}

const blankToNull = (text: string): string | null => (text.trim() === '' ? null : text.trim());

/** The body the service takes: empty fields as null, coordinates as numbers. */
export function facilityBody(values: FacilityFormValues) {
  return {
    name: values.name.trim(),
    code: blankToNull(values.code),
    district_id: values.district_id,
    type_id: blankToNull(values.type_id),
    ownership: values.ownership === '' ? null : values.ownership,
    address: blankToNull(values.address),
    phone: blankToNull(values.phone),
    email: blankToNull(values.email),
    latitude: decimalOrNull(values.latitude),
    longitude: decimalOrNull(values.longitude),
  };
}

export const createFacility = (orgId: string, values: FacilityFormValues) =>
  required(client.post<Facility>(orgId, '/facilities', facilityBody(values)));

export const updateFacility = (orgId: string, id: string, values: FacilityFormValues) =>
  required(client.put<Facility>(orgId, pathOf`/facilities/${id}`, facilityBody(values)));

export async function deleteFacility(orgId: string, id: string): Promise<void> {
  await client.delete(orgId, pathOf`/facilities/${id}`);
}
