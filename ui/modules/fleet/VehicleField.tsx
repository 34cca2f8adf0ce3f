import { SearchableDropdown } from '../shared/SearchableDropdown';
import { FieldGroup } from '../shared/formParts';
import type { Vehicle } from './types';
import { vehicleOptions } from './vehicleSearch';

/** A form's "Vehicle *" picker, searching the vehicles it is given. */
export function VehicleField(props: {
  vehicles: readonly Vehicle[];
  value: string;
  onChange: (vehicleId: string) => void;
  /** An option's text; the registration number unless given. */
  optionLabel?: (vehicle: Vehicle) => string;
}) {
  return (
    <FieldGroup label="Vehicle *">
      <SearchableDropdown
        value={props.value}
        onChange={props.onChange}
        placeholder="Search registration, make, model..."
        emptyLabel="Select vehicle"
        onSearch={(text) =>
          Promise.resolve(vehicleOptions(props.vehicles, text, { label: props.optionLabel }))
        }
      />
    </FieldGroup>
  );
}
