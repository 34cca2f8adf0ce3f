import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { RestClient } from '../api/restClient';
import { createOrgStore } from '../orgs/orgStore';
import { AppUsageRanking } from '../workspace/appUsage';
import { AnalyticsScreen } from './AnalyticsScreen';

type Request = { orgId: string; from: string; to: string; answer: Answer };

function request(pending: Request[], index: number): Request {
  const found = pending[index];
  if (found === undefined) throw new Error(`no dashboard request #${String(index)}`);
  return found;
}

type Answer = { resolve: (value: Record<string, unknown>) => void; reject: (e: Error) => void };

function setup() {
  const pending: Request[] = [];
  const api = {
    getOrgDashboard: vi.fn(
      (orgId: string, from: string, to: string) =>
        new Promise<Record<string, unknown>>((resolve, reject) => {
          pending.push({ orgId, from, to, answer: { resolve, reject } });
        }),
    ),
  };
  const orgs = createOrgStore({} as unknown as RestClient, new AppUsageRanking());
  orgs.setState({ activeOrg: { id: 'acme', name: 'Acme', slug: 'acme' } });
  render(<AnalyticsScreen api={api} orgs={orgs} />);
  return { pending, orgs };
}

const figures = {
  total_messages: 12345,
  total_calls: 7,
  active_users: 3,
  total_members: 4,
  apps_installed: 2,
  storage_used_mb: 1.5,
  message_trend: [
    { date: '2026-12-14', count: 0 },
    { date: '2026-12-15', count: 8 },
    { date: '2026-12-16', count: 2 },
  ],
};

describe('the analytics screen', () => {
  it('shows the tiles and the trend of the last 30 days, then of another range', async () => {
    const { pending } = setup();
    expect(screen.getByText('Usage metrics for Acme')).toBeInTheDocument();
    expect(pending).toHaveLength(1);
    const days =
      (Date.parse(request(pending, 0).to) - Date.parse(request(pending, 0).from)) / 86_400_000;
    expect(days).toBe(30);
    await act(async () => {
      request(pending, 0).answer.resolve(figures);
      await Promise.resolve();
    });
    expect(screen.getByText('12,345')).toBeInTheDocument();
    expect(screen.getByText('1.5 MB')).toBeInTheDocument();
    expect(screen.getByText('Last 30 days')).toBeInTheDocument();
    const bars = screen.getAllByTestId('trend-bar').map((bar) => bar.style.height);
    expect(bars).toEqual(['4%', '100%', '25%']);
    const chart = screen.getByRole('region', { name: 'Message Trend' });
    // The first date stands under the chart as well as in its bar's tooltip.
    expect(within(chart).getAllByText('2026-12-14')).toHaveLength(2);
    expect(within(chart).getByText('8 messages')).toBeInTheDocument();

    await userEvent.click(screen.getByRole('button', { name: '7 Days' }));
    expect(screen.getByRole('status')).toBeInTheDocument();
    await act(async () => {
      request(pending, 1).answer.resolve({ ...figures, message_trend: [] });
      await Promise.resolve();
    });
    expect(screen.getByText('No message data in this period')).toBeInTheDocument();
    expect(screen.getByText('Last 7 days')).toBeInTheDocument();
  });

  it('drops an answer for an organisation that is no longer active', async () => {
    const { pending, orgs } = setup();
    act(() => {
      orgs.setState({ activeOrg: { id: 'globex', name: 'Globex', slug: 'globex' } });
    });
    await act(async () => {
      request(pending, 0).answer.resolve({ ...figures, total_messages: 999 });
      await Promise.resolve();
    });
    expect(screen.queryByText('999')).not.toBeInTheDocument();
    expect(request(pending, 1).orgId).toBe('globex');
    await act(async () => {
      request(pending, 1).answer.reject(new Error('HTTP 500'));
      await Promise.resolve();
    });
    expect(screen.getByText('No analytics data yet')).toBeInTheDocument();
    expect(screen.getByText('Data will appear as your team uses Velmora')).toBeInTheDocument();
  });
});
