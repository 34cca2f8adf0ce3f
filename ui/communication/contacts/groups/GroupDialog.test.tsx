import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { GroupDialog } from './GroupDialog';

type Options = { method?: string; body?: string };
const client = vi.hoisted(() => ({
  request: vi.fn<(path: string, options?: Options) => Promise<unknown>>(),
  requestList: vi.fn(),
}));
vi.mock('../../../core/api/client', () => ({ api: client }));

beforeEach(() => {
  vi.clearAllMocks();
});

describe('group dialog', () => {
  it('refuses a blank name, then creates with the first colour and no blank description', async () => {
    const user = userEvent.setup();
    const onSaved = vi.fn();
    client.request.mockResolvedValue({});
    render(<GroupDialog group={null} onClose={vi.fn()} onSaved={onSaved} />);
    await user.type(screen.getByPlaceholderText('Group name'), '   ');
    await user.click(screen.getByRole('button', { name: 'Create' }));
    expect(screen.getByRole('alert')).toHaveTextContent('Group name is required');
    expect(client.request).not.toHaveBeenCalled();

    await user.type(screen.getByPlaceholderText('Group name'), 'Suppliers');
    await user.click(screen.getByRole('button', { name: 'Create' }));
    await waitFor(() => {
      expect(onSaved).toHaveBeenCalledOnce();
    });
    expect(client.request).toHaveBeenCalledWith('/contacts/groups', {
      method: 'POST',
      body: JSON.stringify({ name: 'Suppliers', color: '#4CAF50' }),
    });
  });

  it.each([
    [
      'the service text',
      new Error('A group with this name exists'),
      'A group with this name exists',
    ],
    ['the fallback', 'not an error', 'Failed to save group'],
  ])('shows %s when saving an edit fails, and stays open', async (_, failure, shown) => {
    const user = userEvent.setup();
    const onSaved = vi.fn();
    client.request.mockRejectedValue(failure);
    render(
      <GroupDialog
        group={{ id: 'g1', name: 'Family', color: '#2196F3' }}
        onClose={vi.fn()}
        onSaved={onSaved}
      />,
    );
    await user.click(screen.getByRole('radio', { name: '#E91E63' }));
    await user.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(shown);
    expect(client.request).toHaveBeenCalledWith('/contacts/groups/g1', {
      method: 'PUT',
      body: JSON.stringify({ name: 'Family', color: '#E91E63' }),
    });
    expect(onSaved).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Save' })).toBeEnabled();
  });
});
