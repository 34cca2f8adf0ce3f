import { describe, expect, it } from 'vitest';
import { initials, licenceExpiry } from './driverRules';
import { checkDriver, checkMaintenance, checkVehicle } from './formRules';

const now = new Date(2026, 5, 20, 9, 0);

describe('licence expiry', () => {
  it.each([
    ['2026-07-19', 'soon'], // 29 days on
    ['2026-06-19', 'expired'], // yesterday
    ['2026-06-20', 'expired'], // today's midnight has passed
    ['2026-08-30', null],
  ] as const)('%s reads as %s', (value, tone) => {
    const shown = licenceExpiry(value, now);
    expect(shown.tone).toBe(tone);
    expect(shown.text).toBe(
      new Date(value + 'T00:00:00').toLocaleDateString() +
        (tone === 'soon' ? ' (expiring soon)' : tone === 'expired' ? ' (expired)' : ''),
    );
  });

  it('shows a dash without a date, and initials of the first two words', () => {
    expect(licenceExpiry(null, now)).toEqual({ text: '-', tone: null });
    expect(initials(' juma  ali mwinyi')).toBe('JA');
  });
});

describe('form checks', () => {
  const vehicle = {
    registration_number: 't 1 a',
    vin: '',
    make: 'Isuzu',
    model: 'NPR',
    year: '',
    color: '',
    fuel_type: 'diesel' as const,
    odometer_km: '',
    insurance_policy_id: '',
  };
  it.each([
    [{ year: '1989' }, 'Year must be a whole number from 1990 to 2099'],
    [{ year: '2020.5' }, 'Year must be a whole number from 1990 to 2099'],
    [{ odometer_km: '-4' }, 'Odometer must be a whole number of kilometres, 0 or more'],
    [{ make: ' ' }, 'Registration number, make, and model are required'],
  ])('refuses a vehicle with %j', (change, error) => {
    expect(checkVehicle({ ...vehicle, ...change })).toEqual({ error });
  });

  it('sends a vehicle upper-cased with defaults, and dates as the local day typed', () => {
    expect(checkVehicle({ ...vehicle, odometer_km: '12,500' })).toMatchObject({
      input: { registration_number: 'T 1 A', year: null, odometer_km: 12500, vin: null },
    });
    const driver = {
      full_name: 'Juma',
      phone: '',
      email: '',
      license_number: 'DL',
      license_expiry: '2026-12-31',
    };
    expect(checkDriver(driver)).toMatchObject({
      input: { license_expiry: '2026-12-31', phone: null },
    });
    expect(checkDriver({ ...driver, license_expiry: '2026-02-30' })).toEqual({
      error: 'License expiry must be a date',
    });
    const job = {
      vehicle_id: 'v',
      maintenance_type: 'routine' as const,
      description: 'Oil',
      cost: '',
      currency: 'TZS' as const,
      scheduled_date: '2026-03-01',
      vendor: '',
      notes: '',
    };
    expect(checkMaintenance(job)).toMatchObject({
      input: { cost: null, scheduled_date: '2026-03-01' },
    });
    expect(checkMaintenance({ ...job, cost: '12abc' })).toEqual({
      error: 'Cost must be an amount of 0 or more, such as 150000 or 99.50',
    });
  });
});
