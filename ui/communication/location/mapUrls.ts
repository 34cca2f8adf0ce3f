import { mapHost } from '../../core/env';
import { isValidPosition, type Coordinates } from './coordinates';

export const MIN_ZOOM = 3;
export const MAX_ZOOM = 20;
export const DEFAULT_ZOOM = 15;

/** A zoom level kept within what the map service offers (3 to 20). */
export function clampZoom(zoom: number): number {
  return Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, Math.round(zoom)));
}

const origin = (): string => mapHost().replace(/\/+$/, '');

/** Six decimals (about 0.1 m) without trailing zeros, never in exponent form. */
const degrees = (value: number): string => String(Number(value.toFixed(6)));

const pair = ({ lat, lng }: Coordinates): string => `${degrees(lat)},${degrees(lng)}`;

const valid = (point: Coordinates | null | undefined): point is Coordinates =>
  point != null && isValidPosition(point.lat, point.lng);

/** The embeddable map page centred on a point; null when the point is not a real position. */
export function embedMapUrl(point: Coordinates, zoom = DEFAULT_ZOOM): string | null {
  if (!valid(point)) return null;
  return `${origin()}/maps?q=${pair(point)}&z=${String(clampZoom(zoom))}&output=embed`;
}

/** The point opened in the map service itself. */
export function openInMapsUrl(point: Coordinates): string | null {
  return valid(point) ? `${origin()}/?q=${pair(point)}` : null;
}

/** Directions to a point, from the user's own position when it is known. */
export function directionsUrl(to: Coordinates, from?: Coordinates | null): string | null {
  if (!valid(to)) return null;
  const start = valid(from) ? pair(from) : '';
  return `${origin()}/maps/dir/${start}/${pair(to)}`;
}
