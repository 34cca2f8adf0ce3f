import { afterEach, describe, expect, it, vi } from 'vitest';
import { SHARED_LOCATION_LABEL, shareLocation } from './shareLocation';

type Locate = (found: PositionCallback, failed: PositionErrorCallback) => void;

function webViewLocates(locate: Locate) {
  Object.defineProperty(navigator, 'geolocation', {
    configurable: true,
    value: { getCurrentPosition: locate },
  });
}

afterEach(() => {
  Reflect.deleteProperty(navigator, 'geolocation');
  Reflect.deleteProperty(window, '__VELMORA__');
});

describe('sharing the location', () => {
  it('sends the host’s position when the host has one', async () => {
    const hostInvoke = vi.fn(() => Promise.resolve({ lat: 1.5, lng: 2.5, accuracy: 'high' }));
    Object.assign(window, { __VELMORA__: { invoke: hostInvoke } });
    const sendLocation = vi.fn();
    expect(await shareLocation('c1', { sendLocation })).toBeNull();
    expect(hostInvoke).toHaveBeenCalledWith('get_location', {});
    expect(sendLocation).toHaveBeenCalledWith('c1', {
      lat: 1.5,
      lng: 2.5,
      label: SHARED_LOCATION_LABEL,
    });
  });

  it('asks the web view when the host cannot, and reports a failure', async () => {
    const sendLocation = vi.fn();
    webViewLocates((found) => {
      found({ coords: { latitude: -6.8, longitude: 39.3 } } as GeolocationPosition);
    });
    expect(await shareLocation('c1', { sendLocation })).toBeNull();
    expect(sendLocation).toHaveBeenCalledWith('c1', {
      lat: -6.8,
      lng: 39.3,
      label: 'Shared location',
    });

    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    webViewLocates((_found, failed) => {
      failed({ code: 1, message: 'User denied Geolocation' } as GeolocationPositionError);
    });
    expect(await shareLocation('c1', { sendLocation })).toBe('User denied Geolocation');
    expect(logged).toHaveBeenCalledWith('Failed to send location:', expect.any(Error));
    expect(sendLocation).toHaveBeenCalledTimes(1);
  });
});
