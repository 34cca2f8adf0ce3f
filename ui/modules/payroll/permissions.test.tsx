import { render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { HR_TABS, tabAllowed } from '../hr/hrTabs';
import { HR_PRESETS } from '../hr/types';
import { holds } from '../shared/modulePermissions';
import { shownTab, visibleTabs } from './payrollTabs';
import { RunsTab } from './RunsTab';
import { PAYROLL_PRESETS } from './types';

vi.mock('./api', () => ({
  payrollApi: {
    listRuns: () =>
      Promise.resolve([
        {
          id: 'r1',
          period_start: '2026-11-01',
          period_end: '2026-11-30',
          frequency: 'monthly',
          employee_count: 3,
          total_gross: 10,
          total_deductions: 2,
          total_net: 8,
          status: 'draft',
          notes: null,
        },
        {
          id: 'r2',
          period_start: '2026-10-01',
          period_end: '2026-10-31',
          frequency: 'monthly',
          employee_count: 3,
          total_gross: 10,
          total_deductions: 2,
          total_net: 8,
          status: 'completed',
          notes: null,
        },
      ]),
  },
}));

const presetCan = (
  presets: readonly { key: string; permissions: readonly string[] }[],
  key: string,
) => {
  const granted = presets.find((preset) => preset.key === key)?.permissions ?? [];
  return (permission: string) => holds(granted, false, permission);
};

describe('payroll tabs per preset', () => {
  it.each([
    ['none', ['dashboard']],
    ['viewer', ['dashboard', 'structures', 'runs', 'payslips', 'loans']],
    ['payroll_officer', ['dashboard', 'structures', 'runs', 'payslips', 'loans']],
    ['payroll_manager', ['dashboard', 'structures', 'runs', 'payslips', 'loans']],
    ['admin', ['dashboard', 'structures', 'runs', 'payslips', 'loans', 'settings']],
  ])('%s sees %j', (preset, tabs) => {
    expect(visibleTabs(presetCan(PAYROLL_PRESETS, preset)).map((tab) => tab.key)).toEqual(tabs);
  });

  it('falls back to the dashboard for a stored tab the member may no longer see', () => {
    const viewer = presetCan(PAYROLL_PRESETS, 'viewer');
    expect(shownTab('runs', viewer)).toBe('runs');
    expect(shownTab('settings', viewer)).toBe('dashboard');
    expect(shownTab('nonsense', viewer)).toBe('dashboard');
    expect(shownTab(null, viewer)).toBe('dashboard');
  });
});

describe('HR tab content per preset', () => {
  it.each([
    ['none', ['dashboard', 'settings']],
    ['viewer', HR_TABS.map((tab) => tab.key)],
    ['hr_officer', HR_TABS.map((tab) => tab.key)],
  ])('%s may open %j', (preset, tabs) => {
    const can = presetCan(HR_PRESETS, preset);
    expect(HR_TABS.filter((tab) => tabAllowed(tab.key, can)).map((tab) => tab.key)).toEqual(tabs);
  });
});

describe('run buttons per preset', () => {
  it.each([
    ['viewer', { run: 0, approve: 0 }],
    ['payroll_officer', { run: 1, approve: 0 }],
    ['payroll_manager', { run: 1, approve: 1 }],
  ])('%s', async (preset, expected) => {
    render(<RunsTab orgId="org-1" can={presetCan(PAYROLL_PRESETS, preset)} />);
    await screen.findByText('2026-11-01 — 2026-11-30');
    expect(screen.queryAllByRole('button', { name: 'Run Payroll' })).toHaveLength(expected.run);
    expect(screen.queryAllByRole('button', { name: 'Approve' })).toHaveLength(expected.approve);
    // Cancel is offered on the draft run only, whatever the preset.
    expect(screen.getAllByRole('button', { name: 'Cancel' })).toHaveLength(1);
  });
});
