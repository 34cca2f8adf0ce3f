import { api as windowApi } from '../../core/api/client';
import { UnexpectedAnswerError, type RestClient } from '../../core/api/restClient';
import { isValidPosition } from './coordinates';

/** A position kept on the service; `lat`/`lng` are null when the service holds unusable values. */
export interface SavedLocation {
  id: string;
  label: string;
  lat: number | null;
  lng: number | null;
  updated_at: string;
}

const json = (body: unknown): string => JSON.stringify(body);
const segment = (id: string): string => encodeURIComponent(id);

/** A saved location as the screen reads it, or null when it has no id to act on. */
function readSaved(item: unknown): SavedLocation | null {
  if (typeof item !== 'object' || item === null) return null;
  const { id, label, lat, lng, updated_at } = item as Record<string, unknown>;
  if (typeof id !== 'string' || id === '') return null;
  const usable = isValidPosition(lat, lng);
  return {
    id,
    label: typeof label === 'string' ? label : '',
    lat: usable ? (lat as number) : null,
    lng: usable ? (lng as number) : null,
    updated_at: typeof updated_at === 'string' ? updated_at : '',
  };
}

/** The saved locations' calls to the main API, through the window's REST client. */
export function locationsApi(client: RestClient = windowApi) {
  return {
    async listLocations(): Promise<SavedLocation[]> {
      const answer = await client.request('/locations');
      if (!Array.isArray(answer)) throw new UnexpectedAnswerError('/locations');
      return answer.map(readSaved).filter((item): item is SavedLocation => item !== null);
    },

    saveLocation: (location: { label: string; lat: number; lng: number }) =>
      client.request('/locations', { method: 'POST', body: json(location) }),

    renameLocation: (id: string, label: string) =>
      client.request(`/locations/${segment(id)}`, { method: 'PUT', body: json({ label }) }),

    deleteLocation: (id: string) =>
      client.request(`/locations/${segment(id)}`, { method: 'DELETE' }),
  };
}

export type LocationsApi = ReturnType<typeof locationsApi>;
