import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LocationCard } from './LocationCard';
import { MapView } from './MapView';
import { testSources } from './testSources';
import { TRACK_INTERVAL_MS } from './useTracking';

const target = { lat: -6.8, lng: 39.28, label: 'Kariakoo market' };
// Half a kilometre due north of the target.
const nearby = { lat: -6.8 + 0.5 / 111.19508, lng: 39.28, accuracy: '~5km (IP-based)' };

/** Lets pending promise callbacks run under fake timers. */
const settle = () => act(() => vi.advanceTimersByTimeAsync(0));

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('MapView tracking', () => {
  it('tracks every 10 s, shows distance with the IP accuracy, and stops when the view closes', async () => {
    const { sources, host } = testSources(nearby);
    const { unmount } = render(<MapView location={target} onClose={vi.fn()} sources={sources} />);
    expect(screen.queryByText(/away/)).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Track My Location' }));
    await settle();
    expect(host).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('button', { name: 'Tracking Live' })).toHaveAttribute(
      'title',
      'Stop tracking',
    );
    expect(screen.getByText('Live tracking active')).toBeInTheDocument();
    expect(
      screen.getByRole('heading', { name: 'Kariakoo market' }).nextElementSibling,
    ).toHaveTextContent('-6.800000, 39.280000 · 500m away (~5km (IP-based))');
    expect(screen.getByText('Distance to Kariakoo market: 500m')).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Directions' })).toHaveAttribute(
      'href',
      `https://maps.google.com/maps/dir/${String(Number(nearby.lat.toFixed(6)))},39.28/-6.8,39.28`,
    );

    await act(() => vi.advanceTimersByTimeAsync(TRACK_INTERVAL_MS));
    expect(host).toHaveBeenCalledTimes(2);

    unmount();
    await act(() => vi.advanceTimersByTimeAsync(TRACK_INTERVAL_MS * 3));
    expect(host).toHaveBeenCalledTimes(2);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('forgets the own position when the chip stops tracking', async () => {
    const { sources, host } = testSources(nearby);
    render(<MapView location={target} onClose={vi.fn()} sources={sources} />);
    fireEvent.click(screen.getByRole('button', { name: 'Track My Location' }));
    await settle();
    fireEvent.click(
      screen.getByRole('button', { name: /Kariakoo market.*-6\.8000, 39\.2800 · 500m/ }),
    );
    expect(screen.queryByText(/away/)).toBeNull();
    expect(screen.getByRole('link', { name: 'Directions' })).toHaveAttribute(
      'href',
      'https://maps.google.com/maps/dir//-6.8,39.28',
    );
    await act(() => vi.advanceTimersByTimeAsync(TRACK_INTERVAL_MS * 2));
    expect(host).toHaveBeenCalledTimes(1);
  });

  it('says so when neither source can locate, and keeps trying', async () => {
    const { sources, host } = testSources(new Error('offline'));
    render(<MapView location={target} onClose={vi.fn()} sources={sources} />);
    fireEvent.click(screen.getByRole('button', { name: 'Track My Location' }));
    await settle();
    expect(screen.getByRole('alert')).toHaveTextContent('Unable to get your location');
    await act(() => vi.advanceTimersByTimeAsync(TRACK_INTERVAL_MS));
    expect(host).toHaveBeenCalledTimes(2);
  });
});

describe('MapView controls', () => {
  it('zooms within 3 to 20, copies the coordinates for 2 s, and closes on Escape', async () => {
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, 'clipboard', { configurable: true, value: { writeText } });
    const onClose = vi.fn();
    render(<MapView location={target} onClose={onClose} sources={testSources(nearby).sources} />);
    const zoomIn = screen.getByRole('button', { name: 'Zoom in' });
    for (let step = 0; step < 8; step += 1) fireEvent.click(zoomIn);
    expect(screen.getByTitle('Map of Kariakoo market').getAttribute('src')).toContain('&z=20&');
    expect(zoomIn).toBeDisabled();

    fireEvent.click(screen.getByRole('button', { name: 'Copy' }));
    await settle();
    expect(writeText).toHaveBeenCalledWith('-6.8, 39.28');
    expect(screen.getByRole('button', { name: 'Copied' })).toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(2000));
    expect(screen.getByRole('button', { name: 'Copy' })).toBeInTheDocument();

    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
    Reflect.deleteProperty(navigator, 'clipboard');
  });
});

describe('LocationCard', () => {
  it.each([
    ['a latitude out of range', { lat: 123, lng: 39.28, label: 'Nowhere' }],
    ['a longitude that is not a number', { lat: 1, lng: Number.NaN, label: 'Nowhere' }],
  ])('shows a notice, never a map, for %s', (_, location) => {
    const { container } = render(<LocationCard location={location} />);
    expect(screen.getByText(/coordinates are invalid/)).toBeInTheDocument();
    expect(container.querySelector('iframe')).toBeNull();
  });

  it('shows a 280 × 160 map that ignores the pointer and opens the map view', () => {
    render(<LocationCard location={target} />);
    const map = screen.getByTitle('Map of Kariakoo market');
    expect(map).toHaveClass('pointer-events-none');
    expect(map.parentElement).toHaveClass('h-[160px]', 'w-[280px]');
    expect(screen.getByText('View full map')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: /Kariakoo market/ }));
    expect(screen.getByRole('dialog', { name: 'Kariakoo market' })).toBeInTheDocument();
  });
});
