import { vi } from 'vitest';
import type { PositionSources } from './position';

/** Position sources for tests: a scripted host answer (an Error fails) and, optionally, a web view fix. */
export function testSources(
  hostAnswer: unknown,
  web: { latitude: number; longitude: number; accuracy: number } | null = null,
) {
  const host = vi.fn(() =>
    hostAnswer instanceof Error ? Promise.reject(hostAnswer) : Promise.resolve(hostAnswer),
  );
  const geolocation = {
    getCurrentPosition: (onFix: PositionCallback, onError?: PositionErrorCallback | null) => {
      if (web === null) onError?.({ code: 1, message: 'denied' } as GeolocationPositionError);
      else onFix({ coords: web } as GeolocationPosition);
    },
  } as Geolocation;
  const sources: PositionSources = { host, geolocation };
  return { sources, host };
}
