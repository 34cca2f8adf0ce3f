import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { LocationsApi, SavedLocation } from './locationsApi';
import type { PositionSources } from './position';
import { ShareLocationDialog } from './ShareLocationDialog';
import { testSources } from './testSources';

const office: SavedLocation = {
  id: 'loc-1',
  label: 'Office',
  lat: -6.8161,
  lng: 39.2803,
  updated_at: '2026-12-01T09:30:00Z',
};

function fakeApi(saved: SavedLocation[] = [], overrides: Partial<LocationsApi> = {}): LocationsApi {
  return {
    listLocations: vi.fn(() => Promise.resolve(saved)),
    saveLocation: vi.fn(() => Promise.resolve({})),
    renameLocation: vi.fn(() => Promise.resolve({})),
    deleteLocation: vi.fn(() => Promise.resolve({})),
    ...overrides,
  };
}

function open(api: LocationsApi, sources: PositionSources) {
  const onShare = vi.fn();
  render(<ShareLocationDialog onShare={onShare} onClose={vi.fn()} api={api} sources={sources} />);
  return onShare;
}

const hostFix = { lat: -6.7924, lng: 39.2083, accuracy: '~5km (IP-based)' };

describe('ShareLocationDialog', () => {
  it('shows the host error and "Retry" when neither the host nor the web view can locate', async () => {
    const { sources, host } = testSources(new Error('IP lookup failed: offline'));
    open(fakeApi(), sources);
    expect(screen.getByText('Getting your location...')).toBeInTheDocument();
    expect(await screen.findByRole('alert')).toHaveTextContent('IP lookup failed: offline');
    expect(screen.getByRole('button', { name: 'Share Location' })).toBeDisabled();

    host.mockResolvedValueOnce(hostFix);
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await screen.findByText('-6.792400, 39.208300')).toBeInTheDocument();
    expect(screen.getByText('~5km (IP-based)')).toBeInTheDocument();
  });

  it('falls back to the web view and reports its accuracy', async () => {
    const { sources } = testSources(new Error('no host'), {
      latitude: 1.5,
      longitude: 2.5,
      accuracy: 8.4,
    });
    open(fakeApi(), sources);
    expect(await screen.findByText('GPS (~8m)')).toBeInTheDocument();
  });

  it.each([
    ['when saving works', () => Promise.resolve({})],
    ['even when saving fails', () => Promise.reject(new Error('HTTP 500'))],
  ])('saves the position and hands it on %s', async (_, save) => {
    const api = fakeApi([], { saveLocation: vi.fn(save) });
    const onShare = open(api, testSources(hostFix).sources);
    await screen.findByText('-6.792400, 39.208300');
    fireEvent.change(screen.getByLabelText('Location label'), { target: { value: ' Port gate ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Share Location' }));
    await waitFor(() => {
      expect(onShare).toHaveBeenCalledWith(-6.7924, 39.2083, 'Port gate');
    });
    expect(api.saveLocation).toHaveBeenCalledWith({
      label: 'Port gate',
      lat: -6.7924,
      lng: 39.2083,
    });
  });

  it('sends a saved location without saving it again, and previews one on the map', async () => {
    const api = fakeApi([office]);
    const onShare = open(api, testSources(hostFix).sources);
    fireEvent.click(await screen.findByRole('tab', { name: 'Saved (1)' }));
    const row = screen.getByRole('listitem');
    expect(within(row).getByText(/-6\.8161, 39\.2803/)).toBeInTheDocument();

    fireEvent.click(within(row).getByTitle('Send this location'));
    await waitFor(() => {
      expect(onShare).toHaveBeenCalledWith(-6.8161, 39.2803, 'Office');
    });
    expect(api.saveLocation).not.toHaveBeenCalled();

    fireEvent.click(within(row).getByTitle('Preview on map'));
    expect(screen.getByRole('tab', { name: 'Current Location' })).toHaveAttribute(
      'aria-selected',
      'true',
    );
    expect(screen.getByText('-6.816100, 39.280300')).toBeInTheDocument();
    expect(screen.getByText('saved location')).toBeInTheDocument();
  });

  it('renames with Enter, keeps the old label on failure, and deletes', async () => {
    const renameLocation = vi
      .fn()
      .mockRejectedValueOnce(new Error('Label too long'))
      .mockResolvedValueOnce({});
    const api = fakeApi([office], { renameLocation });
    open(api, testSources(hostFix).sources);
    fireEvent.click(await screen.findByRole('tab', { name: 'Saved (1)' }));

    fireEvent.click(screen.getByTitle('Edit label'));
    const field = screen.getByRole('textbox', { name: 'Location label' });
    fireEvent.change(field, { target: { value: 'Head office' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Failed to update location: Label too long',
    );
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(await screen.findByText('Head office')).toBeInTheDocument();
    expect(renameLocation).toHaveBeenLastCalledWith('loc-1', 'Head office');

    fireEvent.click(screen.getByTitle('Delete'));
    expect(await screen.findByText('No saved locations yet')).toBeInTheDocument();
    expect(api.deleteLocation).toHaveBeenCalledWith('loc-1');
  });

  it('lists a saved location with broken coordinates without offering to send it', async () => {
    open(fakeApi([{ ...office, lat: null, lng: null }]), testSources(hostFix).sources);
    fireEvent.click(await screen.findByRole('tab', { name: 'Saved (1)' }));
    expect(screen.getByText('Invalid coordinates')).toBeInTheDocument();
    expect(screen.getByTitle('Send this location')).toBeDisabled();
  });
});
