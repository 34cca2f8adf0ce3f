import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { RestClient } from '../api/restClient';
import { authStore } from '../auth/authStore';
import { createOrgStore } from '../orgs/orgStore';
import { AppUsageRanking } from '../workspace/appUsage';
import { MarketplaceScreen } from './MarketplaceScreen';

function setup(isPlatformAdmin: boolean) {
  let queue = [{ id: 's1', app_id: 'app-12345678', version_id: 'v-abcdefgh', status: 'in_review' }];
  const approveSubmission = vi.fn(() => {
    queue = [];
    return Promise.resolve({});
  });
  const api = {
    searchApps: vi.fn(() => Promise.resolve({ apps: [] })),
    listAdminSubmissions: vi.fn(() => Promise.resolve(queue)),
    approveSubmission,
  } as unknown as RestClient;
  authStore.setState({ isPlatformAdmin });
  render(<MarketplaceScreen api={api} orgs={createOrgStore(api, new AppUsageRanking())} />);
  return { approveSubmission };
}

afterEach(() => {
  authStore.setState({ isPlatformAdmin: false });
});

describe('marketplace administration', () => {
  it('is absent for users who are not platform administrators', () => {
    setup(false);
    expect(screen.getAllByRole('tab').map((tab) => tab.textContent)).toEqual([
      'Browse',
      'Developer',
    ]);
  });

  it('approves a submission and reloads the queue', async () => {
    const { approveSubmission } = setup(true);
    await userEvent.click(screen.getByRole('tab', { name: 'Admin' }));
    expect(await screen.findByText('App: app-1234...')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Approve' }));
    expect(approveSubmission).toHaveBeenCalledWith('s1');
    expect(await screen.findByText('All caught up!')).toBeInTheDocument();
  });
});
