import { describe, expect, it, vi } from 'vitest';
import { chooseLevel, EMPTY_SELECTION } from './facilities/cascade';
import { coordinatesProblem } from './facilities/facilityForm';
import { offeredMachines } from './machineFilter';
import L from 'leaflet';
import { drawPin, tooltipContent } from './map/canvasPins';
import { pinsOf, tooltipLines } from './map/mapData';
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

  it('draw a blue pin with the count in a white circle, its tip on the position', () => {
    const calls: string[] = [];
    const ctx = new Proxy({} as CanvasRenderingContext2D, {
      get: (_, name: string) =>
        ['save', 'restore', 'translate', 'fill', 'beginPath', 'arc', 'fillText'].includes(name)
          ? (...args: unknown[]) => calls.push(`${name}(${args.map(String).join(',')})`)
          : undefined,
      set: (_, name: string, value: unknown) => {
        calls.push(`${name}=${String(value)}`);
        return true;
      },
    });
    vi.stubGlobal('Path2D', function Path2D() {
      return {};
    });
    drawPin(ctx, L.point(100, 200), 7);
    expect(calls).toContain('translate(85,158)');
    expect(calls).toContain('fillStyle=#2563eb');
    expect(calls).toContain('fillStyle=#ffffff');
    expect(calls).toContain('fillText(7,15,15.5)');
    vi.unstubAllGlobals();
  });

  it('show facility names in tooltips as text, never as markup', () => {
    const [pin] = pinsOf({
      facilities: [{ ...facility('1', -6.8, 39.2), name: '<img src=x onerror=alert(1)>' }],
      installations: [],
    });
    const content = pin && tooltipContent(pin);
    expect(content?.querySelector('img')).toBeNull();
    expect(content?.textContent).toContain('<img src=x onerror=alert(1)>');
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
