import { describe, expect, it } from 'vitest';
import { chooseLevel, EMPTY_SELECTION } from './facilities/cascade';
import { coordinatesProblem } from './facilities/facilityForm';
import { offeredMachines } from './machineFilter';
import { pinHtml, pinsOf, tooltipLines } from './map/mapData';
import { chosenTab, permittedTabs } from './sanarelTabs';
import type { Facility, Installation, Machine } from './types';

const machine = (id: string): Machine => ({
  id,
  name: `M ${id}`,
  serial_number: null,
  model_number: null,
  category_id: null,
  category_name: null,
  manufacturer_id: null,
  manufacturer_name: null,
});

const facility = (id: string, latitude: number | null, longitude: number | null): Facility => ({
  id,
  name: `F ${id}`,
  code: null,
  district_id: 'd',
  district_name: null,
  region_name: null,
  zone_name: null,
  type_id: null,
  type_name: 'Hospital',
  ownership: null,
  address: null,
  phone: null,
  email: null,
  latitude,
  longitude,
});

const installedAt = (facilityId: string, id: string) =>
  ({ id, facility_id: facilityId, machine_id: `m-${id}` }) as Installation;

describe('the geography cascade', () => {
  it('clears every level below the one chosen', () => {
    const full = { country: 'c', zone: 'z', region: 'r', district: 'd' };
    expect(chooseLevel(full, 'zone', 'z2')).toEqual({
      country: 'c',
      zone: 'z2',
      region: '',
      district: '',
    });
    expect(chooseLevel(full, 'country', '')).toEqual(EMPTY_SELECTION);
    expect(chooseLevel(full, 'district', 'd2')).toEqual({ ...full, district: 'd2' });
  });
});

describe('coordinates', () => {
  it.each([
    ['', '', null],
    ['-6.8', '39.2', null],
    ['91', '39', /Latitude/],
    ['-6', '-181', /Longitude/],
    ['abc', '39', /Latitude/],
    ['-6.8', '', /both/],
  ])('%s, %s', (latitude, longitude, expected) => {
    const problem = coordinatesProblem(latitude, longitude);
    if (expected === null) expect(problem).toBeNull();
    else expect(problem).toMatch(expected);
  });
});

describe('the machine filter', () => {
  it('leaves out installed machines but keeps the one already chosen', () => {
    const machines = ['a', 'b', 'c', 'd'].map(machine);
    const installed = new Set(['b', 'c']);
    expect(offeredMachines(machines, installed).map((one) => one.id)).toEqual(['a', 'd']);
    expect(offeredMachines(machines, installed, 'c').map((one) => one.id)).toEqual(['a', 'c', 'd']);
  });
});

describe('map pins', () => {
  it('pin only facilities with valid coordinates, each counting its installations', () => {
    const pins = pinsOf({
      facilities: [facility('1', -6.8, 39.2), facility('2', null, null), facility('3', 95, 10)],
      installations: [installedAt('1', 'x'), installedAt('1', 'y'), installedAt('2', 'z')],
    });
    expect(pins.map((pin) => pin.facility.id)).toEqual(['1']);
    expect(pins[0]?.installations).toHaveLength(2);
    expect(pins[0] && tooltipLines(pins[0])).toEqual(['F 1', 'Hospital', '2 installations']);
  });

  it('draw a 30 by 42 blue pin with the count in it', () => {
    const html = pinHtml(7);
    expect(html).toContain('width="30" height="42"');
    expect(html).toContain('#2563eb');
    expect(html).toMatch(/>7<\/text>/);
  });
});

describe('tabs', () => {
  it('show a member with only facilities.read the Facilities and Map tabs', () => {
    const tabs = permittedTabs((key) => key === 'sanarel.facilities.read');
    expect(tabs.map((tab) => tab.label)).toEqual(['Facilities', 'Map']);
    expect(chosenTab(null, tabs)).toBe('facilities');
    expect(chosenTab('map', tabs)).toBe('map');
    expect(chosenTab('settings', tabs)).toBe('facilities');
    expect(chosenTab(null, [])).toBeNull();
  });
});
