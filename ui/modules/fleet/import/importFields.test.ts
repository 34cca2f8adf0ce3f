import { describe, expect, it } from 'vitest';
import {
  assignColumn,
  autoMap,
  isLargeFile,
  mappingBody,
  requiredMapped,
  vehiclesBody,
} from './importFields';

describe('automatic column mapping', () => {
  it.each([
    [
      ['Reg No', 'Vehicle Make', 'Model', 'KM Driven'],
      ['registration_number', 'make', 'model', 'odometer_km'],
    ],
    // The first column takes a field; a later one that would match it is skipped.
    [
      ['Brand', 'Manufacturer', 'Plate', 'Registration'],
      ['make', '', 'registration_number', ''],
    ],
    [
      ['  COLOUR ', 'Fuel Type', 'Engine', 'Policy ID', 'Chassis'],
      ['color', 'fuel_type', '', 'insurance_policy_id', 'vin'],
    ],
    [
      ['Yr', 'Year', 'Owner', 'Mileage (km)'],
      ['year', '', '', 'odometer_km'],
    ],
  ])('maps %j', (headers, fields) => {
    expect(Object.values(autoMap(headers))).toEqual(fields);
  });

  it('skips columns the file left without a header', () => {
    expect(autoMap(['Column 1', 'Make'], new Set(['Column 1']))).toEqual({
      'Column 1': '',
      Make: 'make',
    });
  });

  it('moves a field to the column it is given and leaves skipped ones out of the body', () => {
    const mapping = assignColumn(autoMap(['Reg', 'Brand', 'Type', 'Notes']), 'Type', 'make');
    expect(mapping).toEqual({ Reg: 'registration_number', Brand: '', Type: 'make', Notes: '' });
    expect(requiredMapped(mapping)).toBe(false);
    const ready = assignColumn(mapping, 'Notes', 'model');
    expect(requiredMapped(ready)).toBe(true);
    expect(mappingBody(ready)).toEqual({
      Reg: 'registration_number',
      Type: 'make',
      Notes: 'model',
    });
  });
});

describe('what the import sends', () => {
  it('switches to a file upload above 2,000 rows', () => {
    expect([isLargeFile(2000), isLargeFile(2001)]).toEqual([false, true]);
  });

  it('normalises corrected rows into vehicles', () => {
    expect(
      vehiclesBody([
        {
          registration_number: ' T 1 A ',
          make: ' Isuzu',
          model: 'NPR ',
          vin: ' ',
          color: 'Red ',
          fuel_type: ' PETROL',
          year: '2019',
          odometer_km: '',
        },
        {
          registration_number: 'T 2 B',
          make: 'Volvo',
          model: 'FH',
          year: '',
          odometer_km: '1.5',
          insurance_policy_id: ' P-9 ',
        },
      ]),
    ).toEqual([
      {
        registration_number: 'T 1 A',
        make: 'Isuzu',
        model: 'NPR',
        vin: null,
        color: 'Red',
        insurance_policy_id: null,
        fuel_type: 'petrol',
        year: 2019,
        odometer_km: 0,
      },
      // A value that is not a whole number goes as typed, for the service to refuse with a reason.
      {
        registration_number: 'T 2 B',
        make: 'Volvo',
        model: 'FH',
        vin: null,
        color: null,
        insurance_policy_id: 'P-9',
        fuel_type: 'diesel',
        year: null,
        odometer_km: '1.5',
      },
    ]);
  });
});
