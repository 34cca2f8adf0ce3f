import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { AvatarPickerDialog } from './AvatarPickerDialog';

const client = vi.hoisted(() => ({
  uploadFile: vi.fn<(file: File) => Promise<{ attachment_id: string }>>(),
  getDownloadUrl: (id: string) => `https://media.example/${id}`,
}));

vi.mock('../../core/api/client', () => ({ api: client }));

const MB = 1024 * 1024;

function photo(type: string, size: number): File {
  const file = new File(['x'], 'photo', { type });
  Object.defineProperty(file, 'size', { value: size });
  return file;
}

async function setup() {
  const onChoose = vi.fn();
  const onClose = vi.fn();
  render(<AvatarPickerDialog current="emoji:🐼" onChoose={onChoose} onClose={onClose} />);
  const user = userEvent.setup({ applyAccept: false });
  await user.click(screen.getByRole('tab', { name: 'Upload Photo' }));
  const upload = (file: File) => user.upload(screen.getByLabelText('Choose a photo'), file);
  return { user, upload, onChoose, onClose };
}

beforeEach(() => {
  vi.clearAllMocks();
});

describe('avatar picker', () => {
  it('offers the library with the current emoji ringed, and answers an emoji value', async () => {
    const onChoose = vi.fn();
    const onClose = vi.fn();
    render(<AvatarPickerDialog current="emoji:🐼" onChoose={onChoose} onClose={onClose} />);
    expect(screen.getByRole('tab', { name: 'Animals' })).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByRole('button', { name: 'Avatar 🐼' })).toHaveAttribute(
      'aria-pressed',
      'true',
    );
    await userEvent.click(screen.getByRole('button', { name: 'Avatar 🦊' }));
    expect(onChoose).toHaveBeenCalledWith('emoji:🦊');
    await waitFor(() => {
      expect(onClose).toHaveBeenCalled();
    });
  });

  it.each([
    ['larger than 5 MB', photo('image/png', 5 * MB + 1), 'larger than 5MB'],
    ['not an image', photo('application/pdf', 1000), 'JPG, PNG or GIF'],
    ['an image of another kind', photo('image/webp', 1000), 'JPG, PNG or GIF'],
  ])('refuses a file %s without uploading it', async (_, file, text) => {
    const { upload, onChoose } = await setup();
    await upload(file);
    expect(screen.getByRole('alert')).toHaveTextContent(text);
    expect(client.uploadFile).not.toHaveBeenCalled();
    expect(onChoose).not.toHaveBeenCalled();
  });

  it('uploads a photo of up to 5 MB and answers its download address', async () => {
    let stored!: (answer: { attachment_id: string }) => void;
    client.uploadFile.mockImplementation(() => new Promise((resolve) => (stored = resolve)));
    const { upload, onChoose, onClose } = await setup();
    const file = photo('image/gif', 5 * MB);
    await upload(file);
    expect(client.uploadFile).toHaveBeenCalledWith(file);
    expect(screen.getByRole('button', { name: /Uploading\.\.\./ })).toBeDisabled();

    stored({ attachment_id: 'att-1' });
    await waitFor(() => {
      expect(onClose).toHaveBeenCalled();
    });
    expect(onChoose).toHaveBeenCalledWith('https://media.example/att-1');
  });

  it('logs a failed upload, drops the preview and stays open', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    client.uploadFile.mockRejectedValue(new Error('Upload failed: HTTP 500'));
    const { upload, onChoose, onClose } = await setup();
    await upload(photo('image/jpeg', 1000));
    expect(await screen.findByRole('alert')).toHaveTextContent('could not be uploaded');
    expect(log).toHaveBeenCalledWith('Failed to upload avatar:', expect.any(Error));
    expect(screen.queryByAltText('New picture')).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Click to upload a photo/ })).toBeEnabled();
    expect(onChoose).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
  });
});
