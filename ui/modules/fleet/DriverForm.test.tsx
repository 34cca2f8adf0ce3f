import { fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { DriverForm } from './DriverForm';

const createDriver = vi.fn();
vi.mock('./api', () => ({
  fleetApi: { createDriver: (...args: unknown[]) => createDriver(...args) as unknown },
}));

const fill = (name: string, value: string) => {
  fireEvent.change(screen.getByRole('textbox', { name }), { target: { value } });
};

describe('the driver form', () => {
  beforeEach(() => {
    createDriver.mockReset();
  });

  it('sends nothing while refused, shows a failed save and lets it be sent again', async () => {
    const onSaved = vi.fn();
    render(<DriverForm orgId="org-1" driver={null} onClose={() => undefined} onSaved={onSaved} />);
    fill('Full Name *', '  Asha Mrema ');
    fireEvent.click(screen.getByRole('button', { name: 'Add Driver' }));
    expect(await screen.findByRole('alert')).toHaveProperty(
      'textContent',
      'Full name and license number are required',
    );
    expect(createDriver).not.toHaveBeenCalled();

    fill('License Number *', 'DL-1');
    createDriver.mockRejectedValueOnce(new Error('License number already registered'));
    fireEvent.click(screen.getByRole('button', { name: 'Add Driver' }));
    await screen.findByText('License number already registered');
    expect(onSaved).not.toHaveBeenCalled();

    createDriver.mockResolvedValueOnce({});
    fireEvent.click(screen.getByRole('button', { name: 'Add Driver' }));
    await vi.waitFor(() => {
      expect(onSaved).toHaveBeenCalledOnce();
    });
    expect(createDriver).toHaveBeenLastCalledWith('org-1', {
      full_name: 'Asha Mrema',
      phone: null,
      email: null,
      license_number: 'DL-1',
      license_expiry: null,
    });
  });
});
