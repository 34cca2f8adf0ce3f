import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useLoadedList } from './useLoadedList';
import { useSubmit } from './useSubmit';

describe('useLoadedList', () => {
  it('is null until loaded, empty when the first load fails, and keeps a loaded list on failure', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const load = vi
      .fn<() => Promise<number[]>>()
      .mockRejectedValueOnce(new Error('down'))
      .mockResolvedValueOnce([1, 2])
      .mockRejectedValueOnce(new Error('down'));
    const { result } = renderHook(() => useLoadedList(load, 'runs'));
    expect(result.current[0]).toBeNull();
    for (const [index, expected] of [[], [1, 2], [1, 2]].entries()) {
      if (index > 0) {
        act(() => {
          result.current[1]();
        });
      }
      await waitFor(() => {
        expect(load).toHaveBeenCalledTimes(index + 1);
        expect(result.current[0]).toEqual(expected);
      });
    }
    expect(console.error).toHaveBeenCalledWith('[Payroll] Failed to load runs:', expect.any(Error));
  });
});

describe('useSubmit', () => {
  it('reports the refusal (or the fallback) and calls onDone only on success', async () => {
    const onDone = vi.fn();
    const { result } = renderHook(() => useSubmit('Failed to save', onDone));
    for (const [send, failure] of [
      [() => Promise.reject(new Error('Period overlaps')), 'Period overlaps'],
      [() => Promise.reject(new Error('')), 'Failed to save'],
    ] as const) {
      await act(() => result.current.submit(send));
      expect(result.current.failure).toBe(failure);
      expect(result.current.busy).toBe(false);
    }
    expect(onDone).not.toHaveBeenCalled();
    await act(() => result.current.submit(() => Promise.resolve()));
    expect(result.current.failure).toBeNull();
    expect(onDone).toHaveBeenCalledOnce();
  });
});
