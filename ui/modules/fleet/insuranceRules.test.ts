import { describe, expect, it } from 'vitest';
import { writeCsv } from '../shared/csv';
import {
  STATUS_CSV_HEADER,
  expiringIn,
  mergeInsuranceEvent,
  periodBounds,
  statusCsvRow,
  type PeriodKey,
} from './insuranceRules';
import type { Vehicle } from './types';

const vehicle = (id: string, end: string | null, extra: Partial<Vehicle> = {}): Vehicle => ({
  id,
  registration_number: `T ${id}`,
  make: 'Isuzu',
  model: 'NPR',
  fuel_type: 'diesel',
  odometer_km: 0,
  status: 'active',
  insurance_status: 'active',
  insurance_end_date: end,
  created_at: '2026-01-01T00:00:00Z',
  ...extra,
});

const day = (date: Date) =>
  `${String(date.getFullYear())}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;

describe('insurance expiry periods', () => {
  it.each([
    // Sunday 14 June 2026: "This Week" runs through Saturday.
    ['Sunday', new Date(2026, 5, 14, 15, 30), '2026-06-14', '2026-06-21', '2026-06-28'],
    // Saturday 20 June 2026: "This Week" is only today.
    ['Saturday', new Date(2026, 5, 20, 9, 0), '2026-06-20', '2026-06-21', '2026-06-28'],
  ])(
    'on a %s this week ends and next week starts at the right midnight',
    (_name, now, start, weekEnd, nextEnd) => {
      const bounds = periodBounds(now);
      expect(bounds.this_week.map(day)).toEqual([start, weekEnd]);
      expect(bounds.next_week.map(day)).toEqual([weekEnd, nextEnd]);
      expect(bounds.next_month.map(day)).toEqual(['2026-07-01', '2026-08-01']);
    },
  );

  it('puts each active policy in its periods by its local end, earliest first', () => {
    const now = new Date(2026, 5, 20, 9, 0); // a Saturday
    const vehicles = [
      vehicle('a', '2026-06-20 23:59:59'),
      vehicle('b', '2026-06-20 08:00:00'), // earlier today: still today's
      vehicle('c', '2026-06-21'),
      vehicle('d', '2026-06-27 10:00:00'),
      vehicle('h', '2026-07-03 10:00:00'),
      vehicle('e', '2026-06-20 12:00:00', { insurance_status: 'expired' }),
      vehicle('f', null),
      vehicle('g', 'not a date'),
    ];
    const ids = (key: PeriodKey) => expiringIn(vehicles, key, now).map((one) => one.id);
    expect(ids('today')).toEqual(['b', 'a']);
    expect(ids('tomorrow')).toEqual(['c']);
    expect(ids('this_week')).toEqual(['b', 'a']);
    expect(ids('next_week')).toEqual(['c', 'd']);
    expect(ids('this_month')).toEqual(['b', 'a', 'c', 'd']);
    expect(ids('next_month')).toEqual(['h']);
  });
});

describe('insurance updates', () => {
  it('replaces the fields an event carries and keeps the others', () => {
    const before = [
      vehicle('a', '2026-01-01', {
        insurance_status: 'expired',
        insurance_insurer: 'Old',
        insurance_sticker: 'S1',
      }),
      vehicle('b', null),
    ];
    const [a, b] = mergeInsuranceEvent(before, {
      vehicle_id: 'a',
      insurance_insurer: 'Jubilee',
      insurance_sticker: null,
      chassis_number: 'CH-1',
      insurance_end_date: '2027-01-01 23:59:59',
    });
    expect(a).toMatchObject({
      insurance_status: 'expired',
      insurance_insurer: 'Jubilee',
      insurance_sticker: 'S1',
      chassis_number: 'CH-1',
      insurance_end_date: '2027-01-01 23:59:59',
    });
    expect(b).toBe(before[1]);
    const [active] = mergeInsuranceEvent(before, { vehicle_id: 'a', insurance_status: 'active' });
    expect(active?.insurance_status).toBe('active');
    expect(
      mergeInsuranceEvent(before, { vehicle_id: 'a', insurance_status: '' })[0]?.insurance_status,
    ).toBe('expired');
  });

  it('exports rows whose cells cannot run as formulas', () => {
    const text = writeCsv(STATUS_CSV_HEADER, [
      statusCsvRow(
        vehicle('1', null, {
          registration_number: '=cmd|calc',
          insurance_premium: 450000,
          vin: 'say "hi"',
        }),
      ),
    ]);
    const [header, row] = text.slice(1).trimEnd().split('\n');
    expect(header?.split(',')).toHaveLength(20);
    expect(row).toMatch(/^"'=cmd\|calc","Isuzu","NPR","","active",/);
    expect(row).toMatch(/"450000","","","say ""hi"""$/);
  });
});
