import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { InstallationTaskForm } from './InstallationTaskForm';
import { LOCATION_ERRORS } from './taskLocation';
import type { Task, TaskChanges } from './types';

// Every list the pickers ask for is empty.
vi.mock('../../shared/moduleClient', async (importOriginal) => {
  const real = await importOriginal<typeof import('../../shared/moduleClient')>();
  const empty = () => Promise.resolve({ data: [], total: 0 });
  return {
    ...real,
    sanarelClient: { ...real.sanarelClient, get: empty, post: empty, put: empty },
  };
});

const task: Task = {
  id: 't1',
  name: 'Install autoclave',
  description: null,
  category_id: 'c1',
  category_name: 'installation',
  status: 'IN_PROGRESS',
  assignee_id: null,
  author_id: null,
  facility_machines: [],
  form_data: null,
  current_step_role: null,
  position: 0,
  created_at: '2026-12-01T08:00:00Z',
  updated_at: '2026-12-01T08:00:00Z',
};

function renderForm(
  onChange = vi.fn<(changes: TaskChanges) => Promise<Task>>(() => Promise.resolve(task)),
) {
  render(<InstallationTaskForm orgId="org-1" task={task} onChange={onChange} />);
  return onChange;
}

describe('the installation form of a task', () => {
  it('keeps a warranty period entered in years as months', async () => {
    const onChange = renderForm();
    fireEvent.click(screen.getByRole('combobox', { name: 'Period unit' }));
    fireEvent.click(await screen.findByRole('option', { name: 'Years' }));
    fireEvent.change(screen.getByLabelText('Period (years)'), { target: { value: '2' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save Installation Form' }));
    await waitFor(() => {
      expect(onChange).toHaveBeenCalled();
    });
    expect(onChange.mock.calls[0]?.[0].form_data?.warranty_period).toBe(24);
  });

  it('says why no position came when neither the host nor the device has one', async () => {
    renderForm();
    fireEvent.click(screen.getByRole('button', { name: 'Use my location' }));
    expect((await screen.findByRole('alert')).textContent).toBe(LOCATION_ERRORS.unsupported);
  });
});
