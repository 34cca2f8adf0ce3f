import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useFetchedList } from './useFetchedList';

const deferred = <T,>() => {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
};

describe('a list the tab fetches itself', () => {
  it('drops an answer that comes after a newer fetch started, and keeps the list when a load fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const all = deferred<string[]>();
    const active = deferred<string[]>();
    const { result, rerender } = renderHook(
      ({ fetch }: { fetch: () => Promise<string[]> }) => useFetchedList(fetch, 'things'),
      { initialProps: { fetch: () => all.promise } },
    );
    expect(result.current[0]).toBeNull();

    rerender({ fetch: () => active.promise });
    await act(async () => {
      active.resolve(['active one']);
      await active.promise;
    });
    await act(async () => {
      all.resolve(['old', 'answer']);
      await all.promise;
    });
    expect(result.current[0]).toEqual(['active one']);

    const failing = deferred<string[]>();
    rerender({ fetch: () => failing.promise });
    await act(async () => {
      failing.reject(new Error('offline'));
      await failing.promise.catch(() => undefined);
    });
    await waitFor(() => {
      expect(console.error).toHaveBeenCalledWith(
        '[Fleet] Failed to load things:',
        expect.any(Error),
      );
    });
    expect(result.current[0]).toEqual(['active one']);
  });

  it('shows an empty list when the first load fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { result } = renderHook(() =>
      useFetchedList(() => Promise.reject(new Error('offline')), 'things'),
    );
    await waitFor(() => {
      expect(result.current[0]).toEqual([]);
    });
  });
});
