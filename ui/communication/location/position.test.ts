import { describe, expect, it, vi } from 'vitest';
import {
  findPosition,
  GEOLOCATION_TIMEOUT_MS,
  gpsAccuracy,
  PositionUnavailableError,
  type PositionSources,
} from './position';

type Reading = { latitude: number; longitude: number; accuracy: number } | 'denied';

function geolocation(reading: Reading): Geolocation & { options: unknown[] } {
  const options: unknown[] = [];
  return {
    options,
    getCurrentPosition: (onFix, onError, given) => {
      options.push(given);
      if (reading === 'denied')
        onError?.({ code: 1, message: 'denied' } as GeolocationPositionError);
      else onFix({ coords: reading } as GeolocationPosition);
    },
  } as Geolocation & { options: unknown[] };
}

const host = (answer: unknown): PositionSources['host'] =>
  vi.fn(() => (answer instanceof Error ? Promise.reject(answer) : Promise.resolve(answer)));

describe('findPosition', () => {
  it('takes the host position and keeps its accuracy text as it is', async () => {
    const web = geolocation({ latitude: 1, longitude: 1, accuracy: 5 });
    const position = await findPosition({
      host: host({ lat: -6.8, lng: 39.28, accuracy: '~5km (IP-based)' }),
      geolocation: web,
    });
    expect(position).toEqual({
      lat: -6.8,
      lng: 39.28,
      accuracy: '~5km (IP-based)',
      fromHost: true,
    });
    expect(web.options).toEqual([]);
  });

  it.each([
    ['fails', new Error('IP lookup failed: timeout')],
    ['answers a latitude out of range', { lat: 123, lng: 10, accuracy: 'x' }],
    ['answers text coordinates', { lat: '1', lng: '2', accuracy: 'x' }],
    ['answers nothing', null],
  ])('falls back to precise geolocation when the host %s', async (_, answer) => {
    const web = geolocation({ latitude: -6.81, longitude: 39.29, accuracy: 12.6 });
    const position = await findPosition({ host: host(answer), geolocation: web });
    expect(position).toEqual({ lat: -6.81, lng: 39.29, accuracy: 'GPS (~13m)', fromHost: false });
    expect(web.options).toEqual([{ enableHighAccuracy: true, timeout: GEOLOCATION_TIMEOUT_MS }]);
  });

  it.each([
    ['the host error text', new Error('IP lookup failed: offline'), 'IP lookup failed: offline'],
    ['a fixed sentence for a bad host answer', { lat: 0 }, 'Unable to determine your location.'],
  ])('rejects with %s when both fail', async (_, answer, text) => {
    const failure = findPosition({ host: host(answer), geolocation: geolocation('denied') });
    await expect(failure).rejects.toBeInstanceOf(PositionUnavailableError);
    await expect(failure).rejects.toThrow(text);
  });

  it('rejects when there is neither a host nor geolocation', async () => {
    await expect(findPosition({ host: host(new Error(' ')), geolocation: null })).rejects.toThrow(
      'Unable to determine your location.',
    );
  });
});

it.each([
  [4.4, 'GPS (~4m)'],
  [Number.NaN, 'GPS'],
  [null, 'GPS'],
])('accuracy %s reads %s', (metres, text) => {
  expect(gpsAccuracy(metres)).toBe(text);
});
