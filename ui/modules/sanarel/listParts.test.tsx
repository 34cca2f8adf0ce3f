import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ListTable } from './listParts';
import { useChange } from './useChange';

const paged = (
  over: Partial<{ page: number; total: number; loading: boolean; error: string | null }>,
) => ({
  page: 1,
  total: 45,
  loading: false,
  error: null,
  setPage: vi.fn(),
  ...over,
});

describe('ListTable', () => {
  it.each([
    ['a loaded page', false, true],
    ['a page still loading', true, false],
  ])('with %s, shows the empty line: %s', (_case, loading, shown) => {
    render(
      <ListTable headings={['Name']} empty="No machines found" list={paged({ loading })}>
        {null}
      </ListTable>,
    );
    expect(screen.queryByText('No machines found') !== null).toBe(shown);
  });

  it('shows the load failure and pages through the list', () => {
    const list = paged({ page: 3, error: 'Failed to load' });
    render(
      <ListTable headings={['Name']} empty={null} list={list}>
        {null}
      </ListTable>,
    );
    screen.getByText('Failed to load');
    screen.getByText('Page 3 of 3 (45 total)');
    expect(screen.getByRole('button', { name: 'Next' })).toHaveProperty('disabled', true);
    fireEvent.click(screen.getByRole('button', { name: 'Prev' }));
    expect(list.setPage).toHaveBeenCalledWith(2);
  });

  it('without a paged list has no pager', () => {
    render(
      <ListTable headings={['Name']} empty="No customers yet">
        {null}
      </ListTable>,
    );
    screen.getByText('No customers yet');
    expect(screen.queryByRole('navigation', { name: 'Pages' })).toBeNull();
  });
});

describe('useChange', () => {
  it('reloads after a change that went through, keeps the refusal of one that did not', async () => {
    const reload = vi.fn();
    const { result } = renderHook(() => useChange());
    let done = false;
    await act(async () => {
      done = await result.current.run(() => Promise.reject(new Error('Name taken')), reload);
    });
    expect([done, result.current.error, reload.mock.calls.length]).toEqual([
      false,
      'Name taken',
      0,
    ]);
    await act(async () => {
      done = await result.current.run(() => Promise.resolve(), reload);
    });
    expect([done, result.current.error, reload.mock.calls.length]).toEqual([true, null, 1]);
    await act(async () => {
      done = await result.current.run(() => Promise.reject(new Error('')), reload, 'Not deleted');
    });
    expect(result.current.error).toBe('Not deleted');
  });
});
