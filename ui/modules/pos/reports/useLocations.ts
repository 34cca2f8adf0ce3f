import { useEffect, useState } from 'react';
import { posApi } from '../api';
import type { Location } from '../types';

/** The organisation's locations for a report's location filter; none when they cannot be loaded. */
export function useLocations(orgId: string): Location[] {
  const [locations, setLocations] = useState<Location[]>([]);
  useEffect(() => {
    posApi
      .listLocations(orgId)
      .then(setLocations)
      .catch(() => {
        setLocations([]);
      });
  }, [orgId]);
  return locations;
}
