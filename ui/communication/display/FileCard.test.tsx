import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { api } from '../../core/api/client';
import { installTestBridge, type TestBridge } from '../../core/bridge/testBridge';
import { FileCard } from './FileCard';
import { descriptor } from './testMessages';

let bridge: TestBridge;
const file = descriptor('att-1', 'application/zip', 'Photos.zip', 3 * 1024 * 1024);

beforeEach(() => {
  api.setToken('token-1');
  bridge = installTestBridge({
    answers: {
      get_local_file_path: '/cache/att-1/Photos.zip',
      open_file: null,
      save_file_as: '/home/me/Downloads/Photos.zip',
    },
  });
});

afterEach(() => {
  bridge.uninstall();
  api.clearToken();
  vi.useRealTimers();
});

const openButton = () => screen.getByRole('button', { name: 'Open file' });
const saveButton = () => screen.getByRole('button', { name: 'Save to Downloads' });

describe('FileCard', () => {
  it('shows the file with a generic icon and its size', () => {
    render(<FileCard attachment={file} />);
    expect(screen.getByText('Photos.zip')).toHaveAttribute('title', 'Photos.zip');
    expect(screen.getByText('3.0 MB')).toBeInTheDocument();
    expect(document.querySelector('.lucide-file')).not.toBeNull();
  });

  it('opens the file, showing it is busy meanwhile', async () => {
    let release: (path: string | null) => void = () => undefined;
    bridge.respond('get_local_file_path', () => new Promise((resolve) => (release = resolve)));
    render(<FileCard attachment={file} />);
    fireEvent.click(openButton());
    await waitFor(() => {
      expect(openButton()).toHaveAttribute('aria-busy', 'true');
    });
    expect(openButton()).toBeDisabled();
    release('/cache/att-1/Photos.zip');
    await waitFor(() => {
      expect(openButton()).toBeEnabled();
    });
    expect(bridge.callsOf('open_file')[0]?.args).toEqual({ path: '/cache/att-1/Photos.zip' });
  });

  it('reports a failure under the card and clears it on the next try', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    bridge.fail('open_file', 'Failed to open file: no program');
    render(<FileCard attachment={file} />);
    fireEvent.click(openButton());
    expect(await screen.findByRole('alert')).toHaveTextContent('Could not open the file.');
    expect(logged).toHaveBeenCalledWith('Failed to open file:', expect.anything());
    expect(openButton()).toBeEnabled();

    bridge.respond('open_file', null);
    fireEvent.click(openButton());
    expect(screen.queryByRole('alert')).toBeNull();
    await waitFor(() => {
      expect(bridge.callsOf('open_file')).toHaveLength(2);
    });
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('logs a failed save as a failed download', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    bridge.respond('get_local_file_path', null);
    bridge.fail('download_file', 'Failed to download file: HTTP 500');
    render(<FileCard attachment={file} />);
    fireEvent.click(saveButton());
    expect(await screen.findByRole('alert')).toHaveTextContent('Could not save the file.');
    expect(logged).toHaveBeenCalledWith('Failed to download file:', expect.anything());
  });

  it('saves to Downloads and shows a check mark for two seconds', async () => {
    vi.useFakeTimers();
    render(<FileCard attachment={file} />);
    fireEvent.click(saveButton());
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(bridge.callsOf('save_file_as')[0]?.args).toEqual({
      sourcePath: '/cache/att-1/Photos.zip',
      defaultName: 'Photos.zip',
    });
    expect(saveButton().querySelector('.lucide-check')).not.toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(1900));
    expect(saveButton().querySelector('.lucide-check')).not.toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(200));
    expect(saveButton().querySelector('.lucide-check')).toBeNull();
    expect(saveButton().querySelector('.lucide-download')).not.toBeNull();
  });
});
