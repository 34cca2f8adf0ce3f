import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useLoad } from './useLoad';

/** A promise settled from the test. */
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe('useLoad', () => {
  it('shows the failure (or the fallback), keeps the data, and clears the error on a good reload', async () => {
    const load = vi
      .fn<() => Promise<string>>()
      .mockResolvedValueOnce('first')
      .mockRejectedValueOnce(new Error('Service down'))
      .mockRejectedValueOnce(new Error(''))
      .mockResolvedValueOnce('second');
    const { result } = renderHook(() => useLoad(load, 'Failed to load'));
    await waitFor(() => {
      expect(result.current.data).toBe('first');
    });
    for (const [error, data] of [
      ['Service down', 'first'],
      ['Failed to load', 'first'],
      [null, 'second'],
    ] as const) {
      act(() => {
        result.current.reload();
      });
      await waitFor(() => {
        expect(result.current.error).toBe(error);
      });
      expect(result.current.data).toBe(data);
    }
  });

  it('drops an answer that arrives after a newer load began', async () => {
    const slow = deferred<string>();
    const fast = deferred<string>();
    const { result, rerender } = renderHook(({ load }) => useLoad(load, 'Failed'), {
      initialProps: { load: () => slow.promise },
    });
    rerender({ load: () => fast.promise });
    await act(async () => {
      fast.resolve('new');
      await fast.promise;
      slow.resolve('old');
      await slow.promise;
    });
    expect(result.current.data).toBe('new');
  });
});
