import { describe, expect, it } from 'vitest';
import { distanceKm, formatCoordinates, formatDistance, isValidPosition } from './coordinates';

describe('formatDistance', () => {
  it.each([
    [0, '0m'],
    [0.5, '500m'],
    [0.9994, '999m'],
    [1, '1.0km'],
    [1.25, '1.3km'],
    [12.34, '12.3km'],
  ])('%s km reads %s', (km, text) => {
    expect(formatDistance(km)).toBe(text);
  });
});

describe('distanceKm', () => {
  it.each([
    ['the same point', { lat: -6.8, lng: 39.28 }, { lat: -6.8, lng: 39.28 }, 0],
    // One degree of latitude on a 6371 km sphere.
    ['one degree north', { lat: 0, lng: 0 }, { lat: 1, lng: 0 }, 111.195],
    ['a quarter of the equator', { lat: 0, lng: 0 }, { lat: 0, lng: 90 }, 10007.54],
    ['across the date line', { lat: 0, lng: 179.5 }, { lat: 0, lng: -179.5 }, 111.195],
  ])('%s', (_, from, to, km) => {
    expect(distanceKm(from, to)).toBeCloseTo(km, 0);
  });
});

describe('isValidPosition', () => {
  it.each([
    [-6.8, 39.28, true],
    [90, -180, true],
    [90.0001, 0, false],
    [0, 180.5, false],
    [Number.NaN, 0, false],
    [0, Number.POSITIVE_INFINITY, false],
    ['1', 2, false],
    [null, undefined, false],
  ])('%s, %s → %s', (lat, lng, valid) => {
    expect(isValidPosition(lat, lng)).toBe(valid);
  });
});

it('reads two points half a kilometre apart as "500m"', () => {
  const north = { lat: -6.8 + 0.5 / 111.19508, lng: 39.28 };
  expect(formatDistance(distanceKm({ lat: -6.8, lng: 39.28 }, north))).toBe('500m');
});

it('formats coordinates with the decimals asked for', () => {
  expect(formatCoordinates({ lat: -6.7923541, lng: 39.2083 }, 6)).toBe('-6.792354, 39.208300');
  expect(formatCoordinates({ lat: -6.7923541, lng: 39.2083 }, 4)).toBe('-6.7924, 39.2083');
});
