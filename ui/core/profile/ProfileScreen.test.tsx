import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { RestClient } from '../api/restClient';
import type { UserRecord } from '../api/types';
import { ProfileScreen } from './ProfileScreen';

const amina: UserRecord = {
  id: 'u1',
  username: 'amina',
  display_name: 'Amina Said',
  email: 'amina@acme.co',
  avatar_url: 'emoji:🐼',
  status_text: null,
};

function setup(updateMe: (changes: Partial<UserRecord>) => Promise<UserRecord>) {
  const update = vi.fn(updateMe);
  const api = {
    getMe: vi.fn(() => Promise.resolve(amina)),
    updateMe: update,
  } as unknown as RestClient;
  render(<ProfileScreen api={api} />);
  return { update };
}

const saveButton = () => screen.getByRole('button', { name: 'Save Changes' });

describe('profile screen', () => {
  it('enables Save only while a value differs, and keeps typed values when a save fails', async () => {
    const { update } = setup(() => Promise.reject(new Error('Display name is too long')));
    const name = await screen.findByLabelText('Display Name');
    const user = userEvent.setup();
    expect(saveButton()).toBeDisabled();

    await user.type(name, 'x');
    expect(saveButton()).toBeEnabled();
    await user.type(name, '{Backspace}');
    expect(saveButton()).toBeDisabled();

    await user.type(screen.getByLabelText('Status'), 'Busy');
    await user.click(saveButton());
    expect(await screen.findByRole('alert')).toHaveTextContent('Display name is too long');
    expect(update).toHaveBeenCalledWith({
      display_name: 'Amina Said',
      avatar_url: 'emoji:🐼',
      status_text: 'Busy',
    });
    expect(screen.getByLabelText('Status')).toHaveValue('Busy');
    expect(saveButton()).toBeEnabled();
  });

  it('saves a chosen emoji at once, and puts the previous picture back when that fails', async () => {
    let refuse = false;
    const { update } = setup((changes) =>
      refuse
        ? Promise.reject(new Error('Service unavailable'))
        : Promise.resolve({ ...amina, ...changes }),
    );
    const user = userEvent.setup();
    const picture = () => screen.getByRole('img', { name: 'Profile picture' });
    await screen.findByText('@amina');

    await user.click(screen.getByTitle('Change profile picture'));
    await user.click(screen.getByRole('tab', { name: 'Emoji' }));
    await user.click(screen.getByRole('tab', { name: 'Animals' }));
    await user.click(screen.getByRole('button', { name: 'Avatar 🦊' }));
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    await waitFor(() => {
      expect(update).toHaveBeenLastCalledWith({ avatar_url: 'emoji:🦊' });
    });
    expect(picture()).toHaveTextContent('🦊');
    expect(saveButton()).toBeDisabled();

    refuse = true;
    await user.click(screen.getByTitle('Change profile picture'));
    await user.click(screen.getByRole('button', { name: 'Remove profile picture' }));
    expect(update).toHaveBeenLastCalledWith({ avatar_url: '' });
    expect(await screen.findByRole('alert')).toHaveTextContent('Service unavailable');
    expect(picture()).toHaveTextContent('🦊');
    expect(saveButton()).toBeDisabled();
  });
});
