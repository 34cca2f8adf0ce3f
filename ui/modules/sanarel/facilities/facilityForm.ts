import { decimalOrNull } from '../api';
import type { Facility, FacilityFormValues } from '../types';

export const EMPTY_FACILITY: FacilityFormValues = {
  name: '',
  code: '',
  district_id: '',
  type_id: '',
  ownership: '',
  address: '',
  phone: '',
  email: '',
  latitude: '',
  longitude: '',
};

export function facilityValues(facility: Facility): FacilityFormValues {
  const text = (value: string | number | null) => (value === null ? '' : String(value));
  return {
    name: facility.name,
    code: text(facility.code),
    district_id: facility.district_id,
    type_id: text(facility.type_id),
    ownership: facility.ownership ?? '',
    address: text(facility.address),
    phone: text(facility.phone),
    email: text(facility.email),
    latitude: text(facility.latitude),
    longitude: text(facility.longitude),
  };
}

/** Why the values cannot be saved, or null. */
export function facilityProblem(values: FacilityFormValues): string | null {
  if (values.name.trim() === '') return 'Give the facility a name.';
  if (values.name.trim().length > 200) return 'The name must be at most 200 characters long.';
  if (values.district_id === '') return 'Choose the district the facility is in.';
  return coordinatesProblem(values.latitude, values.longitude);
}

/** Why typed coordinates are not usable, or null (both blank is fine). */
export function coordinatesProblem(latitudeText: string, longitudeText: string): string | null {
  const latitude = decimalOrNull(latitudeText);
  const longitude = decimalOrNull(longitudeText);
  if (Number.isNaN(latitude) || (latitude !== null && Math.abs(latitude) > 90)) {
    return 'Latitude must be a number between -90 and 90.';
  }
  if (Number.isNaN(longitude) || (longitude !== null && Math.abs(longitude) > 180)) {
    return 'Longitude must be a number between -180 and 180.';
  }
  if ((latitude === null) !== (longitude === null))
    return 'Give both latitude and longitude, or neither.';
  return null;
}
