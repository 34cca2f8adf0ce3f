import { render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { holds } from '../shared/modulePermissions';
import { LeaveTab } from './LeaveTab';
import { HR_PRESETS } from './types';

const leave = (id: string, status: string, reason: string) => ({
  id,
  employee_id: 'e1',
  first_name: 'Halima',
  last_name: 'Said',
  employee_number: 'EMP-004',
  leave_type_id: 't1',
  leave_type_name: 'Annual Leave',
  start_date: '2026-12-21',
  end_date: '2026-12-23',
  days_requested: 3,
  reason,
  status,
  rejection_reason: null,
});

vi.mock('./api', () => ({
  hrApi: {
    listLeaveRequests: () =>
      Promise.resolve([leave('l1', 'pending', 'Family visit'), leave('l2', 'approved', 'Exams')]),
    listLeaveTypes: () => Promise.resolve([]),
  },
}));

function renderFor(preset: string) {
  const granted = HR_PRESETS.find((one) => one.key === preset)?.permissions ?? [];
  const hr = {
    loading: false,
    employees: [],
    departments: [],
    can: (key: string) => holds(granted, false, key),
  };
  render(<LeaveTab orgId="org-1" userId="u1" hr={hr} />);
}

describe('leave buttons per preset', () => {
  it.each([
    ['none', { apply: 0, others: 0, approve: 0, reject: 0, recall: 0 }],
    ['viewer', { apply: 1, others: 0, approve: 0, reject: 0, recall: 0 }],
    ['hr_officer', { apply: 1, others: 1, approve: 1, reject: 1, recall: 1 }],
  ])('%s', async (preset, expected) => {
    renderFor(preset);
    await screen.findByText('Family visit');
    const count = (name: string) => screen.queryAllByRole('button', { name }).length;
    expect({
      apply: count('Apply for Leave'),
      others: count('New Request (for others)'),
      approve: count('Approve'),
      reject: count('Reject'),
      recall: count('Recall'),
    }).toEqual(expected);
  });
});
