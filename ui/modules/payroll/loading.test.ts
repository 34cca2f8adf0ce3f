import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useSubmit } from './useSubmit';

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
