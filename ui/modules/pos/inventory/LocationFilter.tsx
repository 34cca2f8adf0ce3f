import { SelectDropdown } from '../../shared/SelectDropdown';
import type { Location } from '../types';

interface Props {
  locations: readonly Location[];
  /** Fixed for a member held to their first assigned location. */
  fixed: string | null;
  value: string;
  onChange: (value: string) => void;
}

/** "All Locations" or one location; shown as text when the member's location is fixed. */
export function LocationFilter({ locations, fixed, value, onChange }: Props) {
  if (fixed !== null) {
    const name = locations.find((location) => location.id === fixed)?.name;
    return <span className="rounded-md border px-3 py-2 text-sm">{name || 'My Location'}</span>;
  }
  return (
    <SelectDropdown
      aria-label="Location"
      value={value}
      onChange={onChange}
      options={[
        { value: '', label: 'All Locations' },
        ...locations.map((location) => ({ value: location.id, label: location.name })),
      ]}
      placeholder="All Locations"
    />
  );
}
