import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { RestClient } from '../api/restClient';
import type { InstalledApp } from '../api/types';
import { createOrgStore } from '../orgs/orgStore';
import { AppUsageRanking } from '../workspace/appUsage';
import { MarketplaceScreen } from './MarketplaceScreen';

const catalogue = [
  {
    id: 'app-1',
    slug: 'team-notes',
    name: 'Team Notes',
    category: 'productivity',
    requires_org: true,
    avg_rating: 4.2,
    install_count: 1,
  },
];

function setup(withOrg: boolean) {
  let installed: InstalledApp[] = [];
  const installApp = vi.fn(() => {
    installed = [{ id: 'app-1', slug: 'team-notes', name: 'Team Notes' }];
    return Promise.resolve({});
  });
  const api = {
    searchApps: vi.fn(() => Promise.resolve({ apps: catalogue })),
    installApp,
    listOrgApps: vi.fn(() => Promise.resolve(installed)),
    listOrgMembers: vi.fn(() => Promise.resolve([])),
    listAppUsage: vi.fn(() => Promise.resolve([])),
    getAppReviews: vi.fn(() => Promise.resolve([])),
    createOrg: vi.fn(() => Promise.resolve({ id: 'o', name: 'New', slug: 'new' })),
  } as unknown as RestClient;
  const orgs = createOrgStore(api, new AppUsageRanking());
  if (withOrg) orgs.getState().setActiveOrg({ id: 'acme', name: 'Acme', slug: 'acme' });
  render(<MarketplaceScreen api={api} orgs={orgs} />);
  return { installApp };
}

afterEach(() => {
  localStorage.clear();
});

describe('marketplace', () => {
  it('installs from the card without opening the details', async () => {
    const { installApp } = setup(true);
    await userEvent.click(await screen.findByRole('button', { name: 'Install' }));
    expect(installApp).toHaveBeenCalledWith('app-1', 'acme');
    await screen.findByRole('button', { name: 'Uninstall' });
    expect(screen.getByText('1 app installed')).toBeInTheDocument();
    expect(screen.queryByText('App Details')).toBeNull();
  });

  it('installs with Enter on the button; Enter on the card opens the details', async () => {
    const { installApp } = setup(true);
    (await screen.findByRole('button', { name: 'Install' })).focus();
    await userEvent.keyboard('{Enter}');
    expect(installApp).toHaveBeenCalledTimes(1);
    await screen.findByRole('button', { name: 'Uninstall' });
    expect(screen.queryByText('App Details')).toBeNull();

    screen.getByTestId('app-card-team-notes').focus();
    await userEvent.keyboard('{Enter}');
    expect(await screen.findByText('App Details')).toBeInTheDocument();
  });

  it('asks for an organisation first when the app needs one', async () => {
    const { installApp } = setup(false);
    expect(await screen.findByText(/Org required/)).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Install' }));
    expect(screen.getByText('Organization Required')).toBeInTheDocument();
    await userEvent.type(screen.getByPlaceholderText('Acme Corporation'), 'New  Co!');
    await userEvent.click(screen.getByRole('button', { name: 'Create Organization' }));
    await screen.findByText('Organization Created!');
    expect(installApp).not.toHaveBeenCalled();
  });

  it('opens the details with reviews from the card', async () => {
    setup(true);
    await userEvent.click(await screen.findByTestId('app-card-team-notes'));
    await waitFor(() => {
      expect(screen.getByText('App Details')).toBeInTheDocument();
    });
    expect(await screen.findByText('No reviews yet')).toBeInTheDocument();
  });
});
