import { BRIDGE_MISSING_MESSAGE, invoke } from '../../core/bridge/invoke';
import { isValidPosition, type Coordinates } from './coordinates';

/** Where the user is, and how sure the source is (a text shown as it stands). */
export interface Position extends Coordinates {
  accuracy: string;
  /** Whether the desktop host found it (an IP-based lookup) rather than the web view. */
  fromHost: boolean;
}

export const GEOLOCATION_TIMEOUT_MS = 10_000;
export const UNKNOWN_POSITION_TEXT = 'Unable to determine your location.';

/** Finding the position failed both ways; `hostText` is the host's own error text, when it gave one. */
export class PositionUnavailableError extends Error {
  readonly hostText: string | null;

  constructor(hostText: string | null) {
    super(hostText ?? UNKNOWN_POSITION_TEXT);
    this.name = 'PositionUnavailableError';
    this.hostText = hostText;
  }
}

export interface PositionSources {
  /** The host's `get_location`. */
  host: () => Promise<unknown>;
  /** The web view's geolocation, when it has one. */
  geolocation: Geolocation | null;
}

const defaultSources = (): PositionSources => ({
  host: () => invoke('get_location'),
  geolocation:
    typeof navigator !== 'undefined' && 'geolocation' in navigator ? navigator.geolocation : null,
});

/** The host's answer when it is a real position; null for anything else. */
function hostPosition(answer: unknown): Position | null {
  if (typeof answer !== 'object' || answer === null) return null;
  const { lat, lng, accuracy } = answer as Record<string, unknown>;
  if (!isValidPosition(lat, lng)) return null;
  return {
    lat: lat as number,
    lng: lng as number,
    accuracy: typeof accuracy === 'string' ? accuracy : '',
    fromHost: true,
  };
}

function errorText(error: unknown): string | null {
  const text = error instanceof Error ? error.message : typeof error === 'string' ? error : null;
  return text === null || text.trim() === '' || text === BRIDGE_MISSING_MESSAGE ? null : text;
}

/** "GPS (~12m)" from a geolocation reading, or "GPS" when it gives no accuracy. */
export function gpsAccuracy(metres: number | null | undefined): string {
  return typeof metres === 'number' && Number.isFinite(metres) && metres >= 0
    ? `GPS (~${String(Math.round(metres))}m)`
    : 'GPS';
}

function fromGeolocation(geolocation: Geolocation): Promise<Position | null> {
  return new Promise((resolve) => {
    try {
      geolocation.getCurrentPosition(
        ({ coords }) => {
          resolve(
            isValidPosition(coords.latitude, coords.longitude)
              ? {
                  lat: coords.latitude,
                  lng: coords.longitude,
                  accuracy: gpsAccuracy(coords.accuracy),
                  fromHost: false,
                }
              : null,
          );
        },
        () => {
          resolve(null);
        },
        { enableHighAccuracy: true, timeout: GEOLOCATION_TIMEOUT_MS },
      );
    } catch {
      resolve(null);
    }
  });
}

/**
 * The user's position: the host's first, the web view's geolocation when the host has none.
 * Rejects with `PositionUnavailableError` when neither gives a usable position.
 */
export async function findPosition(sources: PositionSources = defaultSources()): Promise<Position> {
  let hostText: string | null = null;
  try {
    const position = hostPosition(await sources.host());
    if (position !== null) return position;
  } catch (error) {
    hostText = errorText(error);
  }
  const position = sources.geolocation === null ? null : await fromGeolocation(sources.geolocation);
  if (position !== null) return position;
  throw new PositionUnavailableError(hostText);
}
