import { renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useAuthorizedImage } from './useAuthorizedImage';

describe('useAuthorizedImage', () => {
  it('hands out an object URL per address, revokes it on change and unmount, and reports failures', async () => {
    let made = 0;
    const revoked: string[] = [];
    // jsdom has no object URLs.
    URL.createObjectURL = () => `blob:local/${String(++made)}`;
    URL.revokeObjectURL = (url: string) => {
      revoked.push(url);
    };
    const client = {
      fetchImage: vi.fn((url: string) =>
        url.endsWith('/gone') ? Promise.reject(new Error('HTTP 404')) : Promise.resolve(new Blob()),
      ),
    };
    const { result, rerender, unmount } = renderHook(
      ({ url }: { url: string | null }) => useAuthorizedImage(url, client),
      { initialProps: { url: 'http://media.test/m1' } },
    );
    await waitFor(() => {
      expect(result.current).toEqual({ src: 'blob:local/1', failed: false });
    });

    rerender({ url: 'http://media.test/m2' });
    expect(result.current.src).toBeNull();
    await waitFor(() => {
      expect(result.current.src).toBe('blob:local/2');
    });
    expect(revoked).toEqual(['blob:local/1']);

    rerender({ url: 'http://media.test/gone' });
    await waitFor(() => {
      expect(result.current).toEqual({ src: null, failed: true });
    });
    rerender({ url: 'http://media.test/m3' });
    await waitFor(() => {
      expect(result.current.src).toBe('blob:local/3');
    });
    unmount();
    expect(revoked).toEqual(['blob:local/1', 'blob:local/2', 'blob:local/3']);
  });
});
