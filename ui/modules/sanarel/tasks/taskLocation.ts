import { invoke } from '../../../core/bridge/invoke';
import { isValidPosition } from '../../../communication/location/coordinates';

// The position an installation task records: the desktop host's lookup first, then the device.

export const LOCATION_TIMEOUT_MS = 15_000;

export const LOCATION_ERRORS = {
  unsupported: 'Geolocation is not supported by this device',
  denied: 'Location permission denied. Please enable location access in System Settings.',
  unavailable: 'Location unavailable',
  timeout: 'Location request timed out',
} as const;

export interface TaskPosition {
  latitude: number;
  longitude: number;
}

export interface LocationSources {
  host: () => Promise<unknown>;
  geolocation: Geolocation | null;
}

const defaultSources = (): LocationSources => ({
  host: () => invoke('get_location'),
  geolocation:
    typeof navigator !== 'undefined' && 'geolocation' in navigator ? navigator.geolocation : null,
});

function fromHost(answer: unknown): TaskPosition | null {
  if (typeof answer !== 'object' || answer === null) return null;
  const { lat, lng } = answer as Record<string, unknown>;
  return isValidPosition(lat, lng) ? { latitude: lat as number, longitude: lng as number } : null;
}

/** The device's reading, or the sentence that says why there is none. */
function fromDevice(geolocation: Geolocation): Promise<TaskPosition> {
  return new Promise((resolve, reject) => {
    geolocation.getCurrentPosition(
      ({ coords }) => {
        resolve({ latitude: coords.latitude, longitude: coords.longitude });
      },
      (error) => {
        const text =
          error.code === error.PERMISSION_DENIED
            ? LOCATION_ERRORS.denied
            : error.code === error.TIMEOUT
              ? LOCATION_ERRORS.timeout
              : LOCATION_ERRORS.unavailable;
        reject(new Error(text));
      },
      { enableHighAccuracy: true, timeout: LOCATION_TIMEOUT_MS },
    );
  });
}

/** Where the device is; rejects with one of `LOCATION_ERRORS`. */
export async function locateTask(
  sources: LocationSources = defaultSources(),
): Promise<TaskPosition> {
  try {
    const position = fromHost(await sources.host());
    if (position !== null) return position;
  } catch {
    // The host has no position (or no bridge): the device is asked next.
  }
  if (sources.geolocation === null) throw new Error(LOCATION_ERRORS.unsupported);
  return fromDevice(sources.geolocation);
}
