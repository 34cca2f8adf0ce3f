import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useLoadedList } from './useLoadedList';

const deferred = <T,>() => {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
};

describe('a list a screen loads itself', () => {
  it('drops an answer that comes after a newer fetch started, and keeps the list when a load fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const all = deferred<string[]>();
    const active = deferred<string[]>();
    const { result, rerender } = renderHook(
      ({ fetch }: { fetch: () => Promise<string[]> }) => useLoadedList(fetch, 'Fleet', 'things'),
      { initialProps: { fetch: () => all.promise } },
    );
    expect(result.current.list).toBeNull();

    rerender({ fetch: () => active.promise });
    await act(async () => {
      active.resolve(['active one']);
      await active.promise;
    });
    await act(async () => {
      all.resolve(['old', 'answer']);
      await all.promise;
    });
    expect(result.current.list).toEqual(['active one']);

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
    expect(result.current.list).toEqual(['active one']);
  });

  it('shows an empty list when the first load fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { result } = renderHook(() =>
      useLoadedList(() => Promise.reject(new Error('offline')), 'Fleet', 'things'),
    );
    await waitFor(() => {
      expect(result.current.list).toEqual([]);
    });
  });

  it('loads again on reload, with loaded and items following the list', async () => {
    const load = vi
      .fn<() => Promise<number[]>>()
      .mockResolvedValueOnce([1])
      .mockResolvedValueOnce([1, 2]);
    const { result } = renderHook(() => useLoadedList(load, 'Payroll', 'runs'));
    expect(result.current).toMatchObject({ loaded: false, items: [] });
    await waitFor(() => {
      expect(result.current).toMatchObject({ loaded: true, items: [1] });
    });
    act(() => {
      result.current.reload();
    });
    await waitFor(() => {
      expect(result.current.list).toEqual([1, 2]);
    });
    expect(load).toHaveBeenCalledTimes(2);
  });
});
