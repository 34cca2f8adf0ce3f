import type { ServiceContext } from '../../core/context.ts';
import { grantModulePreset } from '../moduleStaff.ts';
import { addTracking, reportFault } from './faults.ts';
import { seedTanzania } from './geography.ts';
import { SANAREL_PRESETS } from './presets.ts';
import { createInstallation } from './installations.ts';
import {
  customers,
  districts,
  facilities,
  facilityTypes,
  machineCategories,
  machines,
  manufacturers,
  type NamedRecord,
} from './records.ts';

// Demo data of the equipment service: Tanzania's geography, a dozen facilities in several
// regions, machines, installations in every status, customers and faults with their tracking.

interface People {
  amina: string;
  baraka: string;
  neema: string;
}

const FACILITIES = [
  ['Ilala Municipal Hospital', 'ILA-001', 'Ilala', 'Hospital', 'PUBLIC', -6.8235, 39.2695],
  ['Kinondoni Health Centre', 'KIN-014', 'Kinondoni', 'Health Centre', 'PUBLIC', -6.7735, 39.2407],
  ['Mbezi Beach Clinic', 'UBU-203', 'Ubungo', 'Clinic', 'PRIVATE', -6.7195, 39.1965],
  ['Temeke Referral Hospital', 'TEM-002', 'Temeke', 'Hospital', 'PUBLIC', -6.8588, 39.2618],
  [
    'Arusha Lutheran Medical Centre',
    'ARU-011',
    'Arusha City',
    'Hospital',
    'PRIVATE',
    -3.3731,
    36.6947,
  ],
  ['Moshi Mawenzi Hospital', 'MOS-004', 'Moshi Municipal', 'Hospital', 'PUBLIC', -3.3464, 37.3419],
  ['Nyamagana District Hospital', 'MWZ-007', 'Nyamagana', 'Hospital', 'PUBLIC', -2.5197, 32.8987],
  ['Ilemela Dispensary', 'MWZ-031', 'Ilemela', 'Dispensary', 'PUBLIC', -2.4813, 32.9352],
  ['Dodoma General Hospital', 'DOD-001', 'Dodoma City', 'Hospital', 'PUBLIC', -6.1722, 35.7395],
  [
    'Mbeya Uyole Health Centre',
    'MBY-012',
    'Mbeya City',
    'Health Centre',
    'PUBLIC',
    -8.9186,
    33.5212,
  ],
  [
    'Morogoro Regional Hospital',
    'MOR-001',
    'Morogoro Municipal',
    'Hospital',
    'PUBLIC',
    -6.8235,
    37.6603,
  ],
  ['Mnazi Mmoja Polyclinic', 'ZNZ-005', 'Mjini', 'Clinic', 'PRIVATE', -6.1659, 39.1917],
] as const;

const MACHINES = [
  ['Digital X-Ray System', 'XR-24-0012', 'DRX-500', 'Imaging', 'Nyota Diagnostics'],
  ['Ultrasound Scanner', 'US-23-1181', 'Sono 7', 'Imaging', 'Nyota Diagnostics'],
  ['CT Scanner 64-slice', 'CT-22-0007', 'Tomo 64', 'Imaging', 'Pwani Imaging'],
  ['Haematology Analyser', 'HA-24-3310', 'Hemo 5D', 'Laboratory', 'Kilimed Systems'],
  ['Chemistry Analyser', 'CA-23-0410', 'Chem 300', 'Laboratory', 'Kilimed Systems'],
  ['Patient Monitor', 'PM-24-7781', 'Vita 12', 'Patient Monitoring', 'Delta Medical'],
  ['Patient Monitor', 'PM-24-7782', 'Vita 12', 'Patient Monitoring', 'Delta Medical'],
  ['Anaesthesia Workstation', 'AW-22-0093', 'Aero 9', 'Anaesthesia', 'Delta Medical'],
  ['Infant Incubator', 'IN-23-0552', 'Neo Care', 'Patient Monitoring', 'Kilimed Systems'],
  ['Oxygen Concentrator', 'OC-24-1203', 'Oxy 10', 'Anaesthesia', 'Pwani Imaging'],
  ['Dental Chair Unit', 'DC-21-0044', 'Denta 2', null, null],
  ['Mammography Unit', 'MG-24-0003', 'Mammo S', 'Imaging', 'Pwani Imaging'],
  ['Autoclave Steriliser', 'AS-23-0871', 'Steri 75', null, 'Kilimed Systems'],
  ['ECG Machine', 'EC-24-2210', 'Cardio 3', 'Patient Monitoring', 'Delta Medical'],
  ['Blood Gas Analyser', 'BG-24-0101', 'Gas 2', 'Laboratory', null],
  ['Portable Ultrasound', 'US-24-2030', 'Sono Go', 'Imaging', 'Nyota Diagnostics'],
] as const;

const CUSTOMERS = [
  ['Ministry of Health', 'procurement@afya.example.go.tz', '+255 22 212 0261', '+255 22 213 9951'],
  ['Arusha Lutheran Medical Centre', 'biomed@almc.example.org', '+255 27 254 8030', null],
  ['Mwanza Regional Health Office', 'rmo@mwanza.example.go.tz', '+255 28 250 0144', null],
  ['Zanzibar Health Services', 'equipment@zhs.example.go.tz', '+255 24 223 1614', null],
] as const;

/** [facility, machine, customer, status, warranty, department, months ago, period months] */
const INSTALLATIONS = [
  [0, 0, 0, 'OPERATIONAL', 'VALID', 'Radiology', 6, 24],
  [0, 3, 0, 'OPERATIONAL', 'VALID', 'Laboratory', 11, 12],
  [1, 1, 0, 'BROKEN', 'VALID', 'Maternity', 14, 24],
  [3, 2, 0, 'COMPLETE', 'VALID', 'Radiology', 3, 36],
  [4, 5, 1, 'OPERATIONAL', 'VALID', 'ICU', 10, 12],
  [4, 11, 1, 'INCOMPLETE', 'VALID', 'Radiology', 0, 24],
  [5, 7, 0, 'OPERATIONAL', 'EXPIRED', 'Theatre', 40, 24],
  [6, 4, 2, 'BROKEN', 'EXPIRED', 'Laboratory', 30, 12],
  [6, 8, 2, 'OPERATIONAL', 'VALID', 'Neonatal', 8, 24],
  [8, 6, 0, 'OPERATIONAL', 'VOID', 'ICU', 20, 12],
  [9, 9, 0, 'COMPLETE', 'VALID', 'Outpatients', 2, 12],
  [10, 13, 0, 'OPERATIONAL', 'VALID', 'Cardiology', 11, 12],
  [11, 10, 3, 'OPERATIONAL', 'VALID', 'Dental', 5, 24],
] as const;

function monthsBefore(today: Date, months: number): string {
  const day = new Date(Date.UTC(today.getUTCFullYear(), today.getUTCMonth() - months, 10));
  return day.toISOString().slice(0, 10);
}

export function seedDemoSanarel(ctx: ServiceContext, orgId: string, people: People): void {
  seedTanzania(ctx, orgId);
  const now = ctx.clock.iso();
  const named = (
    table: { insert: (record: NamedRecord) => NamedRecord },
    names: readonly string[],
  ) =>
    new Map(
      names.map((name) => [
        name,
        table.insert({ id: ctx.store.newId(), org_id: orgId, name, created_at: now }).id,
      ]),
    );
  const types = named(facilityTypes(ctx), ['Hospital', 'Health Centre', 'Dispensary', 'Clinic']);
  const makers = named(manufacturers(ctx), [
    'Delta Medical',
    'Kilimed Systems',
    'Nyota Diagnostics',
    'Pwani Imaging',
  ]);
  const categories = named(machineCategories(ctx), [
    'Anaesthesia',
    'Imaging',
    'Laboratory',
    'Patient Monitoring',
  ]);

  const facilityIds = FACILITIES.map(([name, code, district, type, ownership, lat, lng]) => {
    const districtId = districts(ctx).first({ org_id: orgId, name: district })?.id;
    if (!districtId) throw new Error(`The demo district ${district} is missing.`);
    return facilities(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      name,
      code,
      district_id: districtId,
      type_id: types.get(type) ?? null,
      ownership,
      address: null,
      phone: null,
      email: null,
      latitude: lat,
      longitude: lng,
      created_at: now,
    }).id;
  });
  const machineIds = MACHINES.map(
    ([name, serial, model, category, maker]) =>
      machines(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        name,
        serial_number: serial,
        model_number: model,
        category_id: category ? (categories.get(category) ?? null) : null,
        manufacturer_id: maker ? (makers.get(maker) ?? null) : null,
        created_at: now,
      }).id,
  );
  const customerIds = CUSTOMERS.map(
    ([name, email, phone, fax]) =>
      customers(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        name,
        email,
        phone_number: phone,
        fax,
        is_active: true,
        created_at: now,
      }).id,
  );

  const today = ctx.clock.date();
  const installed = INSTALLATIONS.map(
    ([facility, machine, customer, status, warranty, department, ago, period]) =>
      createInstallation(
        ctx,
        orgId,
        {
          customer_id: customerIds[customer],
          machine_id: machineIds[machine],
          facility_id: facilityIds[facility],
          installation_date: monthsBefore(today, ago),
          status,
          department,
          warranty_status: warranty,
          warranty_start_date: monthsBefore(today, ago),
          warranty_period: period,
          report_text: `<p>Installed and commissioned in the <strong>${department}</strong> department; staff trained on daily checks.</p>`,
        },
        people.amina,
      ),
  );

  const fault = (index: number, description: string) =>
    reportFault(ctx, orgId, people.amina, {
      facility_machine_id: installed[index]?.id ?? '',
      description,
    });
  const noImage = fault(2, 'Probe gives no image in B-mode; unit restarts after a few minutes.');
  const analyser = fault(7, 'Reagent pump error E-21 on start-up.');
  const monitor = fault(4, 'SpO2 readings drop out intermittently.');
  fault(9, 'Alarm speaker silent during self test.');
  const xray = fault(0, 'Detector calibration warning after power cut.');
  addTracking(ctx, noImage, people.baraka, {
    status: 'IN_PROGRESS',
    report_text: '<p>Probe cable inspected; replacement ordered.</p>',
  });
  addTracking(ctx, analyser, people.baraka, {
    status: 'NOT_RESOLVED',
    report_text: '<p>Pump replaced; error persists. Main board suspected.</p>',
  });
  addTracking(ctx, monitor, people.baraka, {
    status: 'RESOLVED',
    report_text: '<p>Sensor cable replaced and tested on three patients.</p>',
  });
  addTracking(ctx, xray, people.baraka, { status: 'RESOLVED', report_text: null });

  // Baraka is the field technician: faults, installations and the map.
  grantModulePreset(ctx, orgId, people.baraka, 'sanarel', SANAREL_PRESETS.technician ?? []);
}
