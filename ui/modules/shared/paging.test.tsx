import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { PageControl } from './PageControl';
import { hasNextPage, loadAllPages, offsetQuery, pageCount, pageQuery } from './paging';

describe('paging helpers', () => {
  it('builds both query styles from a 1-based page, mending nonsense', () => {
    expect(pageQuery(3)).toEqual({ page: 3, per_page: 20 });
    expect(pageQuery(0, Number.NaN)).toEqual({ page: 1, per_page: 20 });
    expect(offsetQuery(3, 50)).toEqual({ offset: 100, limit: 50 });
    expect(offsetQuery(-2)).toEqual({ offset: 0, limit: 20 });
  });

  it.each<[number | null | undefined, number | null]>([
    [0, 1],
    [20, 1],
    [21, 2],
    [null, null],
    [undefined, null],
  ])('counts %j entries as %j pages', (total, pages) => {
    expect(pageCount(total)).toBe(pages);
  });

  it('knows a next page by the count, else by a full page', () => {
    expect([hasNextPage(2, 3, 20), hasNextPage(3, 3, 20)]).toEqual([true, false]);
    expect([hasNextPage(1, null, 20), hasNextPage(1, null, 7)]).toEqual([true, false]);
  });
});

describe('PageControl', () => {
  const buttons = () => [
    screen.getByRole('button', { name: 'Previous' }),
    screen.getByRole('button', { name: 'Next' }),
  ];

  it.each<[string, Parameters<typeof PageControl>[0], string, [boolean, boolean]]>([
    ['first of three', { page: 1, pages: 3, onPageChange: vi.fn() }, 'Page 1 of 3', [true, false]],
    ['last of three', { page: 3, pages: 3, onPageChange: vi.fn() }, 'Page 3 of 3', [false, true]],
    ['count unknown', { page: 2, hasNext: false, onPageChange: vi.fn() }, 'Page 2', [false, true]],
    ['busy', { page: 2, pages: 3, busy: true, onPageChange: vi.fn() }, 'Page 2 of 3', [true, true]],
  ])('%s', (_, props, text, disabled) => {
    render(<PageControl {...props} />);
    expect(screen.getByText(text)).toBeInTheDocument();
    expect(buttons().map((button) => button.hasAttribute('disabled'))).toEqual(disabled);
  });

  it('asks for the neighbouring pages', async () => {
    const clicks = userEvent.setup();
    const onPageChange = vi.fn();
    render(<PageControl page={2} pages={3} onPageChange={onPageChange} />);
    await clicks.click(screen.getByRole('button', { name: 'Previous' }));
    await clicks.click(screen.getByRole('button', { name: 'Next' }));
    expect(onPageChange.mock.calls).toEqual([[1], [3]]);
  });
});

describe('loadAllPages', () => {
  it('reads past the first page until the total is reached', async () => {
    const all = Array.from({ length: 250 }, (_, n) => n);
    const pages: number[] = [];
    const loaded = await loadAllPages((page, perPage) => {
      pages.push(page);
      return Promise.resolve({
        data: all.slice((page - 1) * perPage, page * perPage),
        total: all.length,
      });
    });
    expect(loaded).toEqual(all);
    expect(pages).toEqual([1, 2, 3]);
  });
});
