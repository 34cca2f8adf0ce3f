import { fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { DialogFrame } from '../../core/components/DialogFrame';
import { SelectDropdown, type SelectOption } from './SelectDropdown';

const OPTIONS: SelectOption[] = [
  { value: 'cash', label: 'Cash', icon: <i data-testid="cash-icon" /> },
  { value: 'card', label: 'Card', description: 'Visa or Mastercard' },
  { value: 'mobile', label: 'Mobile money' },
];

function Harness({ initial = '', onChange }: { initial?: string; onChange?: (v: string) => void }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <SelectDropdown
        aria-label="Payment"
        value={value}
        options={OPTIONS}
        onChange={(next) => {
          onChange?.(next);
          setValue(next);
        }}
      />
      <p>outside</p>
    </>
  );
}

const field = () => screen.getByRole('combobox', { name: 'Payment' });

describe('SelectDropdown', () => {
  it('opens a list under the button, marks the current option and picks another', async () => {
    const clicks = userEvent.setup();
    const onChange = vi.fn();
    render(<Harness initial="cash" onChange={onChange} />);
    vi.spyOn(field(), 'getBoundingClientRect').mockReturnValue(new DOMRect(40, 100, 120, 36));
    expect(field()).toHaveTextContent('Cash');
    expect(within(field()).getByTestId('cash-icon')).toBeInTheDocument();

    await clicks.click(field());
    const list = screen.getByRole('listbox');
    expect(list.parentElement).toBe(document.body);
    expect(list).toHaveStyle({ position: 'fixed', top: '140px', left: '40px', minWidth: '180px' });
    expect(list).toHaveStyle({ maxHeight: '256px' });
    expect(screen.getByRole('option', { name: 'Cash' })).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByText('Visa or Mastercard')).toBeInTheDocument();

    await clicks.click(screen.getByRole('option', { name: /Card/ }));
    expect(onChange).toHaveBeenCalledWith('card');
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument();
    expect(field()).toHaveTextContent('Card');
  });

  it('shows the placeholder without a matching value', () => {
    render(<SelectDropdown value="gone" options={OPTIONS} onChange={vi.fn()} />);
    expect(screen.getByRole('combobox')).toHaveTextContent('Select...');
  });

  it.each<[string, (clicks: ReturnType<typeof userEvent.setup>) => Promise<void>]>([
    ['a press outside', (clicks) => clicks.click(screen.getByText('outside'))],
    ['Escape', (clicks) => clicks.keyboard('{Escape}')],
  ])('closes on %s, but not on a press inside the list', async (_, closeIt) => {
    const clicks = userEvent.setup();
    const onChange = vi.fn();
    render(<Harness onChange={onChange} />);
    await clicks.click(field());
    fireEvent.mouseDown(screen.getByRole('listbox'));
    expect(screen.getByRole('listbox')).toBeInTheDocument();
    await closeIt(clicks);
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument();
    expect(field()).toHaveAttribute('aria-expanded', 'false');
    expect(onChange).not.toHaveBeenCalled();
  });

  it('works from the keyboard, announcing the active option', async () => {
    const keys = userEvent.setup();
    const onChange = vi.fn();
    render(<Harness initial="card" onChange={onChange} />);
    field().focus();
    await keys.keyboard('{ArrowDown}');
    expect(field()).toHaveAttribute('aria-expanded', 'true');
    const activeId = () => field().getAttribute('aria-activedescendant');
    expect(document.getElementById(activeId() ?? '')).toHaveTextContent('Card');
    await keys.keyboard('{ArrowDown}');
    expect(document.getElementById(activeId() ?? '')).toHaveTextContent('Mobile money');
    await keys.keyboard('{ArrowDown}');
    expect(document.getElementById(activeId() ?? '')).toHaveTextContent('Cash');
    await keys.keyboard('{Enter}');
    expect(onChange).toHaveBeenCalledWith('cash');
    expect(field()).toHaveFocus();
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument();
  });

  it('leaves the dialog around it open when an option is picked or Escape closes the list', async () => {
    const clicks = userEvent.setup();
    const closeDialog = vi.fn();
    render(
      <DialogFrame title="Sale" onClose={closeDialog} closeOnOutsideClick>
        <Harness />
      </DialogFrame>,
    );
    await clicks.click(field());
    await clicks.keyboard('{Escape}');
    await clicks.click(field());
    await clicks.click(screen.getByRole('option', { name: 'Mobile money' }));
    expect(field()).toHaveTextContent('Mobile money');
    expect(closeDialog).not.toHaveBeenCalled();
  });
});
