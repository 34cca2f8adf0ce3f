import { isValidPosition } from '../../communication/location/coordinates';
import { invoke } from '../../core/bridge/invoke';

// Where the user stands, for an installation's coordinates: the device's own reading first
// (high accuracy, 10 seconds); when that fails, the host's network-based guess, marked
// approximate.

export const DEVICE_TIMEOUT_MS = 10_000;

export interface FoundPosition {
  latitude: number;
  longitude: number;
  /** True for a guess from the network address rather than a reading of the device. */
  approximate?: boolean;
}

export interface PositionSources {
  geolocation: Geolocation | null;
  host: () => Promise<unknown>;
}

const defaultSources = (): PositionSources => ({
  geolocation:
    typeof navigator !== 'undefined' && 'geolocation' in navigator ? navigator.geolocation : null,
  host: () => invoke('get_location'),
});

function fromDevice(geolocation: Geolocation): Promise<FoundPosition | null> {
  return new Promise((resolve) => {
    geolocation.getCurrentPosition(
      ({ coords }) => {
        resolve(
          isValidPosition(coords.latitude, coords.longitude)
            ? { latitude: coords.latitude, longitude: coords.longitude }
            : null,
        );
      },
      () => {
        resolve(null);
      },
      { enableHighAccuracy: true, timeout: DEVICE_TIMEOUT_MS },
    );
  });
}

/** The device position, else the host's approximate one, else null. */
export async function findPosition(
  sources: PositionSources = defaultSources(),
): Promise<FoundPosition | null> {
  if (sources.geolocation !== null) {
    const reading = await fromDevice(sources.geolocation);
    if (reading !== null) return reading;
  }
  try {
    const answer = (await sources.host()) as { lat?: unknown; lng?: unknown } | null;
    if (answer !== null && isValidPosition(answer.lat, answer.lng)) {
      return { latitude: answer.lat as number, longitude: answer.lng as number, approximate: true };
    }
  } catch {
    // No host (a browser) or no network: no position.
  }
  return null;
}
