import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useSettled } from './hooks';

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('useSettled', () => {
  it('hands on the value only once it has stayed the same for the delay', () => {
    vi.useFakeTimers();
    const { result, rerender } = renderHook(({ value }) => useSettled(value, 300), {
      initialProps: { value: '' },
    });
    rerender({ value: 'mil' });
    act(() => {
      vi.advanceTimersByTime(200);
    });
    rerender({ value: 'milk' });
    act(() => {
      vi.advanceTimersByTime(200);
    });
    expect(result.current).toBe('');
    act(() => {
      vi.advanceTimersByTime(100);
    });
    expect(result.current).toBe('milk');
  });
});
