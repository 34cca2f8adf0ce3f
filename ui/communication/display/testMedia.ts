import { vi } from 'vitest';
import { api } from '../../core/api/client';

/**
 * Stands in for the media service and the engine's object URLs (jsdom has none): every stored
 * file loads, except those whose id contains "broken"; answers the URLs handed out and revoked.
 */
export function fakeMedia() {
  let made = 0;
  const revoked: string[] = [];
  URL.createObjectURL = vi.fn(() => `blob:test/${String(++made)}`);
  URL.revokeObjectURL = vi.fn((url: string) => {
    revoked.push(url);
  });
  const fetchImage = vi
    .spyOn(api, 'fetchImage')
    .mockImplementation((url: string) =>
      url.includes('broken')
        ? Promise.reject(new Error('HTTP 404'))
        : Promise.resolve(new Blob(['x'], { type: 'image/png' })),
    );
  return { fetchImage, revoked };
}
