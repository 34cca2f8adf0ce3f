import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { dateLabel, monthGrid, parseIsoDate } from '../time/calendar';
import { DatePicker } from './DatePicker';

describe('month grid', () => {
  // 1 March 2026 is a Sunday.
  const grid = monthGrid(2026, 2, new Date(2026, 2, 10, 15, 0), '2026-03-10');

  it('lays a month out in six Monday-first weeks with the neighbouring days disabled', () => {
    expect(grid).toHaveLength(42);
    expect(grid[0]).toMatchObject({ value: '2026-02-23', inMonth: false, disabled: true });
    expect(grid[6]).toMatchObject({ value: '2026-03-01', inMonth: true });
    expect(grid[37]).toMatchObject({ value: '2026-04-01', inMonth: false, disabled: true });
    expect(grid[41]?.value).toBe('2026-04-05');
  });

  it('disables the days before the earliest day only', () => {
    expect(grid[14]).toMatchObject({ value: '2026-03-09', disabled: true });
    expect(grid[15]).toMatchObject({ value: '2026-03-10', today: true, disabled: false });
    expect(monthGrid(2026, 2, new Date(2026, 2, 10)).filter((day) => day.disabled)).toHaveLength(
      11,
    );
  });

  it.each([
    ['2026-03-05', '05 Mar 2026'],
    ['2025-12-31', '31 Dec 2025'],
    ['2026-02-30', ''],
    ['05/03/2026', ''],
    ['', ''],
  ])('labels %j as %j', (value, label) => {
    expect(dateLabel(value)).toBe(label);
  });

  it('reads a day as local midnight, not UTC', () => {
    const day = parseIsoDate('2026-03-05');
    expect([day?.getFullYear(), day?.getMonth(), day?.getDate(), day?.getHours()]).toEqual([
      2026, 2, 5, 0,
    ]);
  });
});

describe('DatePicker', () => {
  beforeEach(() => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    vi.setSystemTime(new Date(2026, 2, 5, 10, 0));
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  function Harness({
    minDate,
    initial = '',
    clearable,
  }: {
    minDate?: string;
    initial?: string;
    clearable?: boolean;
  }) {
    const [value, setValue] = useState(initial);
    return (
      <>
        <DatePicker value={value} onChange={setValue} minDate={minDate} clearable={clearable} />
        <output>{value}</output>
      </>
    );
  }

  it('shows the placeholder, then the chosen day as "05 Mar 2026"', async () => {
    const clicks = userEvent.setup();
    render(<Harness />);
    await clicks.click(screen.getByRole('button', { name: 'Select date' }));
    const calendar = screen.getByRole('dialog', { name: 'Choose a date' });
    expect(within(calendar).getAllByText(/^(Mo|Tu|We|Th|Fr|Sa|Su)$/)[0]).toHaveTextContent('Mo');
    await clicks.click(within(calendar).getByRole('button', { name: '05 Mar 2026' }));
    expect(screen.getByRole('status')).toHaveTextContent('2026-03-05');
    expect(screen.getByRole('button', { name: '05 Mar 2026' })).toBeInTheDocument();
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  it('navigates months, keeps earlier days and months closed, and picks today', async () => {
    const clicks = userEvent.setup();
    render(<Harness minDate="2026-03-04" initial="2026-04-20" />);
    await clicks.click(screen.getByRole('button', { name: '20 Apr 2026' }));
    const calendar = screen.getByRole('dialog');
    expect(within(calendar).getByText('April 2026')).toBeInTheDocument();
    await clicks.click(within(calendar).getByRole('button', { name: 'Previous month' }));
    expect(within(calendar).getByText('March 2026')).toBeInTheDocument();
    expect(within(calendar).getByRole('button', { name: 'Previous month' })).toBeDisabled();
    expect(within(calendar).getByRole('button', { name: '03 Mar 2026' })).toBeDisabled();
    expect(within(calendar).getByRole('button', { name: '04 Mar 2026' })).toBeEnabled();
    await clicks.click(within(calendar).getByRole('button', { name: 'Today' }));
    expect(screen.getByRole('status')).toHaveTextContent('2026-03-05');

    await clicks.click(screen.getByRole('button', { name: '05 Mar 2026' }));
    await clicks.click(
      within(screen.getByRole('dialog')).getByRole('button', { name: 'Next month' }),
    );
    await clicks.click(screen.getByRole('button', { name: '05 Mar 2026' }));
    await clicks.click(screen.getByRole('button', { name: '05 Mar 2026' }));
    expect(within(screen.getByRole('dialog')).getByText('March 2026')).toBeInTheDocument();
  });

  it('offers Clear only when asked and while a day is chosen', async () => {
    const clicks = userEvent.setup();
    const { unmount } = render(<Harness initial="2026-03-10" />);
    await clicks.click(screen.getByRole('button', { name: '10 Mar 2026' }));
    expect(screen.queryByRole('button', { name: 'Clear' })).not.toBeInTheDocument();
    unmount();

    render(<Harness initial="2026-03-10" clearable />);
    await clicks.click(screen.getByRole('button', { name: '10 Mar 2026' }));
    await clicks.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Clear' }));
    expect(screen.getByRole('status')).toBeEmptyDOMElement();
    await clicks.click(screen.getByRole('button', { name: 'Select date' }));
    expect(screen.queryByRole('button', { name: 'Clear' })).not.toBeInTheDocument();
  });

  it('opens above its button when the window has no room below', async () => {
    const clicks = userEvent.setup();
    const rect = (top: number, height: number) =>
      ({ top, bottom: top + height, height, left: 0, right: 200, width: 200 }) as DOMRect;
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (
      this: HTMLElement,
    ) {
      return this.getAttribute('role') === 'dialog'
        ? rect(0, 330)
        : rect(window.innerHeight - 60, 40);
    });
    render(<Harness />);
    await clicks.click(screen.getByRole('button', { name: 'Select date' }));
    expect(screen.getByRole('dialog')).toHaveAttribute('data-above');
  });
});
