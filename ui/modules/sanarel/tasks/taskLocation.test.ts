import { describe, expect, it } from 'vitest';
import { LOCATION_ERRORS, locateTask } from './taskLocation';

const noHost = () => Promise.reject(new Error('no bridge'));

/** A device whose reading fails with the given code. */
function failingDevice(code: number): Geolocation {
  return {
    getCurrentPosition: (_ok: PositionCallback, fail?: PositionErrorCallback | null) => {
      fail?.({ code, message: '', PERMISSION_DENIED: 1, POSITION_UNAVAILABLE: 2, TIMEOUT: 3 });
    },
  } as unknown as Geolocation;
}

describe('locateTask', () => {
  it('takes the host position first', async () => {
    await expect(
      locateTask({
        host: () => Promise.resolve({ lat: -6.8, lng: 39.28 }),
        geolocation: failingDevice(1),
      }),
    ).resolves.toEqual({ latitude: -6.8, longitude: 39.28 });
  });

  it.each([
    [1, LOCATION_ERRORS.denied],
    [2, LOCATION_ERRORS.unavailable],
    [3, LOCATION_ERRORS.timeout],
  ])('reports device failure %i as "%s"', async (code, text) => {
    await expect(locateTask({ host: noHost, geolocation: failingDevice(code) })).rejects.toThrow(
      text,
    );
  });

  it('reports a device without geolocation', async () => {
    await expect(locateTask({ host: noHost, geolocation: null })).rejects.toThrow(
      LOCATION_ERRORS.unsupported,
    );
  });
});
