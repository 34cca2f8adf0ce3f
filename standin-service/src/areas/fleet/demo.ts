import type { ServiceContext } from '../../core/context.ts';
import { dayAt, dayNumber, dayText } from '../../core/dates.ts';
import { grantModulePreset } from '../moduleStaff.ts';
import { lookUpPolicy } from './insurance.ts';
import {
  FLEET_PRESETS,
  NO_INSURANCE,
  assignments,
  drivers,
  maintenanceJobs,
  trackingEvents,
  vehicles,
  type MaintenanceRecord,
  type VehicleRecord,
} from './records.ts';

// The demo fleet of Acme: fifteen vehicles in every insurance state (policies ending today,
// tomorrow, within days and next month; one expired; some not on record, one of which the
// regulator does know), six drivers (one licence expired, one expiring soon), assignments,
// maintenance jobs in each state, and device trails around Dar es Salaam. baraka manages the
// fleet, neema views it.

type Person = 'amina' | 'baraka' | 'neema';

type DemoVehicle = [
  registration: string,
  make: string,
  model: string,
  year: number,
  fuel: VehicleRecord['fuel_type'],
  odometer: number,
  insurance: 'register' | 'pending' | 'unknown',
  status?: VehicleRecord['status'],
];

const VEHICLES: DemoVehicle[] = [
  ['T 101 DKA', 'Toyota', 'Land Cruiser', 2019, 'diesel', 84_210, 'register'],
  ['T 102 DKA', 'Isuzu', 'NPR', 2017, 'diesel', 182_400, 'register'],
  ['T 103 DKA', 'Mitsubishi', 'Fuso Canter', 2018, 'diesel', 140_950, 'register'],
  ['T 104 DKA', 'Toyota', 'Hilux', 2020, 'diesel', 66_300, 'register'],
  ['T 105 DKA', 'Scania', 'P410', 2016, 'diesel', 412_000, 'register'],
  ['T 106 DKA', 'Toyota', 'Coaster', 2015, 'diesel', 298_700, 'register'],
  ['T 107 DKA', 'Nissan', 'Navara', 2014, 'diesel', 233_150, 'register'],
  ['T 108 DKA', 'Toyota', 'Probox', 2018, 'petrol', 120_480, 'pending'],
  ['T 109 DKA', 'Honda', 'Fit', 2017, 'hybrid', 98_020, 'unknown'],
  ['T 110 DKA', 'Mercedes-Benz', 'Actros', 2019, 'diesel', 356_800, 'register', 'maintenance'],
  ['T 111 DKA', 'Volvo', 'FH12', 2012, 'diesel', 688_400, 'register', 'decommissioned'],
  ['T 112 DKA', 'BYD', 'e6', 2022, 'electric', 21_300, 'unknown'],
  ['T 113 DKA', 'Tata', 'LPT 1618', 2015, 'diesel', 301_200, 'unknown'],
  ['T 114 DKA', 'Suzuki', 'Carry', 2021, 'petrol', 45_600, 'unknown'],
  ['T 115 DKA', 'Toyota', 'Hiace', 2019, 'diesel', 158_900, 'register'],
];

const DRIVERS: [string, string, string, string, number, 'active' | 'suspended' | 'inactive'][] = [
  ['Juma Mwinyi', '+255 713 220 114', 'juma.mwinyi@acme.co.tz', 'DL-4410221', 410, 'active'],
  ['Halima Said', '+255 754 601 330', 'halima.said@acme.co.tz', 'DL-3902188', 15, 'active'],
  ['Peter Mushi', '+255 765 118 902', '', 'DL-5120074', -10, 'active'],
  ['Rehema Kimaro', '+255 716 440 871', 'rehema.kimaro@acme.co.tz', 'DL-2894410', 820, 'active'],
  ['Daudi Lema', '+255 682 300 415', '', 'DL-6011937', 230, 'suspended'],
  ['Grace Njau', '+255 744 902 116', 'grace.njau@acme.co.tz', 'DL-4777012', 95, 'inactive'],
];

/** Points along the Morogoro and Bagamoyo roads out of the city centre. */
const ROUTES: [number, number, number, number][] = [
  [-6.8161, 39.2803, -0.0042, -0.0051],
  [-6.7924, 39.2083, -0.0031, -0.0062],
  [-6.7735, 39.2401, 0.0048, 0.0021],
  [-6.8402, 39.2688, -0.0022, 0.0039],
  [-6.8235, 39.2695, 0.0035, -0.0044],
];

export function seedDemoFleet(ctx: ServiceContext, orgId: string, people: Record<Person, string>) {
  grantModulePreset(ctx, orgId, people.baraka, 'fleet', FLEET_PRESETS.fleet_manager ?? []);
  grantModulePreset(ctx, orgId, people.neema, 'fleet', FLEET_PRESETS.viewer ?? []);
  const now = ctx.clock.now();
  const iso = (minutesAgo: number) => new Date(now - minutesAgo * 60_000).toISOString();
  const today = dayNumber(dayAt(ctx.clock.date(), 180)) ?? 0;

  const added = VEHICLES.map(
    ([registration, make, model, year, fuel, odometer, insurance, status], index) => {
      const policy = insurance === 'register' ? lookUpPolicy(ctx, registration) : null;
      return vehicles(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        registration_number: registration,
        vin: `JT${String(7_000_000 + index * 7919).padStart(9, '0')}${year}`,
        chassis_number: null,
        make,
        model,
        year,
        color: ['White', 'Silver', 'Blue', 'Red', 'Grey'][index % 5] ?? null,
        fuel_type: fuel,
        odometer_km: odometer,
        insurance_policy_id: policy ? `POL-${2400 + index}` : null,
        status: status ?? 'active',
        insurance_status: insurance === 'register' ? 'unknown' : insurance,
        ...NO_INSURANCE,
        ...(policy ?? {}),
        created_at: iso(60 * 24 * (200 - index)),
        updated_at: iso(60 * 24 * (200 - index)),
      });
    },
  );
  const byReg = (registration: string) =>
    added.find((vehicle) => vehicle.registration_number === registration)?.id ?? '';

  const staff = DRIVERS.map(([name, phone, email, licence, expiresIn, status], index) =>
    drivers(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      full_name: name,
      phone,
      email: email || null,
      license_number: licence,
      license_expiry: dayText(today + expiresIn),
      status,
      created_at: iso(60 * 24 * (150 - index)),
    }),
  );
  const driver = (index: number) => staff[index]?.id ?? '';

  const assignment = (
    reg: string,
    who: number,
    startedDaysAgo: number,
    endedDaysAgo: number | null,
    notes: string | null,
  ) =>
    assignments(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      vehicle_id: byReg(reg),
      driver_id: driver(who),
      status: endedDaysAgo === null ? 'active' : 'completed',
      started_at: iso(60 * 24 * startedDaysAgo),
      ended_at: endedDaysAgo === null ? null : iso(60 * 24 * endedDaysAgo),
      notes,
    });
  assignment('T 101 DKA', 0, 30, null, 'Regional deliveries, Morogoro route');
  assignment('T 102 DKA', 1, 12, null, null);
  assignment('T 105 DKA', 3, 4, null, 'Dar – Dodoma long haul');
  assignment('T 104 DKA', 2, 60, 20, null);
  assignment('T 106 DKA', 5, 90, 45, 'Staff shuttle');

  const job = (
    reg: string,
    type: MaintenanceRecord['maintenance_type'],
    status: MaintenanceRecord['status'],
    description: string,
    cost: number | null,
    scheduledIn: number,
    vendor: string | null,
  ) =>
    maintenanceJobs(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      vehicle_id: byReg(reg),
      maintenance_type: type,
      status,
      description,
      cost,
      currency: 'TZS',
      scheduled_date: dayText(today + scheduledIn),
      completed_date: status === 'completed' ? dayText(today + scheduledIn) : null,
      vendor,
      odometer_at_service: null,
      notes: null,
      created_at: iso(60 * 24 * Math.max(1, 10 - scheduledIn)),
    });
  job(
    'T 101 DKA',
    'routine',
    'scheduled',
    '10,000 km service: oil, filters and brake check',
    450_000,
    5,
    'CFAO Motors',
  );
  job('T 110 DKA', 'repair', 'in_progress', 'Gearbox overhaul', 3_800_000, -2, 'Mantrac Tanzania');
  job(
    'T 104 DKA',
    'inspection',
    'completed',
    'Annual roadworthiness inspection',
    120_000,
    -15,
    'SUMATRA Centre',
  );
  job('T 106 DKA', 'routine', 'cancelled', 'Tyre rotation', 80_000, -8, null);
  job(
    'T 103 DKA',
    'emergency',
    'scheduled',
    'Replace cracked windscreen',
    650_000,
    1,
    'Auto Glass Kariakoo',
  );

  ['T 101 DKA', 'T 102 DKA', 'T 105 DKA', 'T 104 DKA', 'T 115 DKA'].forEach((reg, index) => {
    const [lat, lng, dLat, dLng] = ROUTES[index] ?? [-6.8, 39.28, 0.001, 0.001];
    const odometer = added.find((vehicle) => vehicle.registration_number === reg)?.odometer_km ?? 0;
    for (let step = 0; step < 12; step += 1) {
      const moving = index !== 3 && step > 0;
      trackingEvents(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        vehicle_id: byReg(reg),
        recorded_at: iso((11 - step) * 5 + index * 37),
        latitude: lat + dLat * step,
        longitude: lng + dLng * step,
        speed_kmh: moving ? 35 + ((step * 13 + index * 7) % 40) : 0,
        odometer_km: odometer - (11 - step) * 3,
        engine_on: moving,
        event_type: step === 0 ? 'ignition_on' : moving ? 'position' : 'idle',
      });
    }
  });
}
