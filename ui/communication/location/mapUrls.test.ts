import { afterEach, describe, expect, it } from 'vitest';
import { clampZoom, directionsUrl, embedMapUrl, openInMapsUrl } from './mapUrls';

afterEach(() => {
  delete window.__VELMORA_CONFIG__;
});

const point = { lat: -6.7924, lng: 39.2083 };
const home = { lat: -6.8, lng: 39.25 };

describe('map addresses', () => {
  it.each([
    [
      'embedded map',
      () => embedMapUrl(point),
      'https://maps.google.com/maps?q=-6.7924,39.2083&z=15&output=embed',
    ],
    [
      'embedded map, zoomed',
      () => embedMapUrl(point, 18),
      'https://maps.google.com/maps?q=-6.7924,39.2083&z=18&output=embed',
    ],
    [
      'open in the map service',
      () => openInMapsUrl(point),
      'https://maps.google.com/?q=-6.7924,39.2083',
    ],
    [
      'directions from a known position',
      () => directionsUrl(point, home),
      'https://maps.google.com/maps/dir/-6.8,39.25/-6.7924,39.2083',
    ],
    [
      'directions without one',
      () => directionsUrl(point, null),
      'https://maps.google.com/maps/dir//-6.7924,39.2083',
    ],
    [
      'tiny values stay decimal',
      () => openInMapsUrl({ lat: 0.0000001, lng: -0.000002 }),
      'https://maps.google.com/?q=0,-0.000002',
    ],
  ])('%s', (_, build, expected) => {
    expect(build()).toBe(expected);
  });

  it('uses the configured map host, without a doubled slash', () => {
    window.__VELMORA_CONFIG__ = { mapHost: 'http://127.0.0.1:9000/' };
    expect(openInMapsUrl(point)).toBe('http://127.0.0.1:9000/?q=-6.7924,39.2083');
  });

  it.each([
    ['out of range', { lat: 91, lng: 0 }],
    ['not a number', { lat: Number.NaN, lng: 0 }],
    ['text', { lat: '1' as unknown as number, lng: 2 }],
  ])('builds no address for a position %s', (_, bad) => {
    expect(embedMapUrl(bad)).toBeNull();
    expect(openInMapsUrl(bad)).toBeNull();
    expect(directionsUrl(bad, home)).toBeNull();
    // A broken starting point is left out rather than spoiling the address.
    expect(directionsUrl(point, bad)).toBe('https://maps.google.com/maps/dir//-6.7924,39.2083');
  });

  it.each([
    [1, 3],
    [3, 3],
    [15, 15],
    [25, 20],
  ])('keeps zoom %s at %s', (zoom, kept) => {
    expect(clampZoom(zoom)).toBe(kept);
  });
});
