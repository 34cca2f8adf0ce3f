import { fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { RestClient } from '../../api/restClient';
import { DeveloperPortal } from './DeveloperPortal';

const org = { id: 'labs', name: 'Velmora Labs', slug: 'labs' };

describe('developer portal', () => {
  it('registers an organisation whose profile cannot be read', async () => {
    let registered = false;
    const registerDeveloperOrg = vi.fn(() => {
      registered = true;
      return Promise.resolve({});
    });
    const api = {
      getDeveloperProfile: vi.fn(() =>
        registered
          ? Promise.resolve({ contact_email: 'dev@labs.example' })
          : Promise.reject(new Error('HTTP 404')),
      ),
      listDeveloperApps: vi.fn(() => Promise.resolve([])),
      registerDeveloperOrg,
    } as unknown as RestClient;
    render(<DeveloperPortal api={api} org={org} />);
    await screen.findByText('Become a Developer');
    const button = screen.getByRole('button', { name: 'Register as Developer' });
    expect(button).toBeDisabled();
    await userEvent.type(screen.getByLabelText('Contact Email *'), 'dev@labs.example');
    await userEvent.click(button);
    expect(registerDeveloperOrg).toHaveBeenCalledWith({
      org_id: 'labs',
      contact_email: 'dev@labs.example',
      website_url: '',
      description: '',
    });
    await screen.findByText('Velmora Labs Developer');
    expect(screen.getByText('No apps yet')).toBeInTheDocument();
  });

  it('sends no app whose manifest is not a JSON object', async () => {
    const createDeveloperApp = vi.fn(() => Promise.resolve({}));
    const api = {
      getDeveloperProfile: vi.fn(() => Promise.resolve({ contact_email: 'dev@labs.example' })),
      listDeveloperApps: vi.fn(() => Promise.resolve([])),
      createDeveloperApp,
    } as unknown as RestClient;
    render(<DeveloperPortal api={api} org={org} />);
    await userEvent.click(await screen.findByRole('button', { name: 'New App' }));
    await userEvent.type(screen.getByLabelText('App Name *'), 'Notes');
    await userEvent.type(screen.getByLabelText('Slug *'), 'notes');
    await userEvent.type(screen.getByLabelText('Short Description *'), 'Shared notes');
    fireEvent.change(screen.getByLabelText('Manifest (JSON)'), { target: { value: '[1, 2]' } });
    await userEvent.click(screen.getByRole('button', { name: 'Create App' }));
    expect(screen.getByRole('alert')).toHaveTextContent('Invalid JSON in manifest');
    expect(createDeveloperApp).not.toHaveBeenCalled();
  });
});
