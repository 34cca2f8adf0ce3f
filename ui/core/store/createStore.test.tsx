import { act, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { createStore, useStoreValue } from './createStore';

interface Counter {
  count: number;
  label: string;
  tags: string[];
  increment: () => void;
}

function makeCounter() {
  return createStore<Counter>((set) => ({
    count: 0,
    label: 'start',
    tags: [],
    increment: () => {
      set((state) => ({ count: state.count + 1 }));
    },
  }));
}

describe('store facility', () => {
  it('merges shallowly, applies function updates and tells listeners the new and old state', () => {
    const store = makeCounter();
    const listener = vi.fn();
    const unsubscribe = store.subscribe(listener);
    const before = store.getState();

    store.setState({ label: 'renamed' });
    store.getState().increment();

    const after = store.getState();
    expect(after).toMatchObject({ count: 1, label: 'renamed', tags: [] });
    expect(typeof after.increment).toBe('function');
    expect(listener).toHaveBeenCalledTimes(2);
    expect(listener.mock.calls[0]?.[1]).toBe(before);
    expect(listener.mock.calls[1]?.[0]).toBe(after);

    unsubscribe();
    store.setState({ count: 5 });
    expect(listener).toHaveBeenCalledTimes(2);
  });

  it('stays silent when an update hands back the current state object', () => {
    const store = makeCounter();
    const listener = vi.fn();
    store.subscribe(listener);
    const current = store.getState();
    store.setState((state) => state);
    expect(store.getState()).toBe(current);
    expect(listener).not.toHaveBeenCalled();
  });

  it('renders a screen again only when its selected value changes by identity', () => {
    const store = makeCounter();
    const renders = vi.fn();
    function Tags() {
      const tags = useStoreValue(store, (state) => state.tags);
      renders();
      return <p>{tags.join(',') || 'none'}</p>;
    }
    render(<Tags />);
    expect(renders).toHaveBeenCalledTimes(1);

    act(() => {
      store.setState({ count: 3 });
    });
    expect(renders).toHaveBeenCalledTimes(1);

    act(() => {
      store.setState({ tags: ['a', 'b'] });
    });
    expect(renders).toHaveBeenCalledTimes(2);
    expect(screen.getByText('a,b')).toBeInTheDocument();
  });
});
