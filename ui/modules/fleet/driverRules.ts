import { formatLocalDate, parseServiceDate } from '../shared/format';
import type { Driver } from './types';

/** A licence ending within this many hours is expiring soon. */
export const EXPIRING_SOON_HOURS = 720;

export interface LicenceExpiry {
  text: string;
  tone: 'expired' | 'soon' | null;
}

/** The licence expiry as shown: the local date, marked when past or within 720 hours. */
export function licenceExpiry(
  value: string | null | undefined,
  now: Date = new Date(),
): LicenceExpiry {
  const date = parseServiceDate(value);
  if (date === null) return { text: '-', tone: null };
  const text = formatLocalDate(value);
  const left = date.getTime() - now.getTime();
  if (left < 0) return { text: `${text} (expired)`, tone: 'expired' };
  if (left <= EXPIRING_SOON_HOURS * 3600_000)
    return { text: `${text} (expiring soon)`, tone: 'soon' };
  return { text, tone: null };
}

/** Up to two initials from the first letters of the first two words. */
export const initials = (name: string): string =>
  name
    .trim()
    .split(/\s+/)
    .slice(0, 2)
    .map((word) => word.charAt(0))
    .join('')
    .toUpperCase();

/** Drivers whose name, phone or licence number holds the text. */
export function searchDrivers(
  drivers: readonly Driver[],
  status: string,
  search: string,
): Driver[] {
  const needle = search.trim().toLowerCase();
  return drivers.filter(
    (driver) =>
      (status === 'all' || driver.status === status) &&
      (needle === '' ||
        [driver.full_name, driver.phone, driver.license_number].some(
          (value) => value?.toLowerCase().includes(needle) === true,
        )),
  );
}
