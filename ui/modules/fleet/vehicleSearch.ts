import type { SearchOption } from '../shared/SearchableDropdown';
import type { Vehicle } from './types';

/** Options a vehicle picker offers at once; typing searches every vehicle. */
export const PICKER_LIMIT = 50;

/** The vehicles matching the text, searched over all of them, as picker options. */
export function vehicleOptions(
  vehicles: readonly Vehicle[],
  text: string,
  options: { label?: (vehicle: Vehicle) => string; limit?: number } = {},
): SearchOption[] {
  const needle = text.trim().toLowerCase();
  const label = options.label ?? ((vehicle: Vehicle) => vehicle.registration_number);
  const found: SearchOption[] = [];
  for (const vehicle of vehicles) {
    const haystack =
      `${vehicle.registration_number} ${vehicle.make} ${vehicle.model}`.toLowerCase();
    if (needle !== '' && !haystack.includes(needle)) continue;
    found.push({
      value: vehicle.id,
      label: label(vehicle),
      sublabel: `${vehicle.make} ${vehicle.model}`,
    });
    if (found.length >= (options.limit ?? PICKER_LIMIT)) break;
  }
  return found;
}

/** Vehicles of a status (or "all") whose registration, make or model holds the text. */
export function searchVehicles(vehicles: readonly Vehicle[], status: string, search: string) {
  const needle = search.trim().toLowerCase();
  return vehicles.filter(
    (vehicle) =>
      (status === 'all' || vehicle.status === status) &&
      (needle === '' ||
        [vehicle.registration_number, vehicle.make, vehicle.model].some((value) =>
          value.toLowerCase().includes(needle),
        )),
  );
}
