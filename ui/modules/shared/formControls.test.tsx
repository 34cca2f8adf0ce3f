import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { CheckboxField, TextArea } from './formControls';
import { Field } from './formParts';

describe('form controls', () => {
  it('a text area is named by its field and hands each new text to onChange', () => {
    const onChange = vi.fn();
    render(
      <Field label="Notes">
        <TextArea value="late" placeholder="Optional note..." onChange={onChange} />
      </Field>,
    );
    const box = screen.getByRole('textbox', { name: 'Notes' });
    expect(box).toHaveProperty('value', 'late');
    fireEvent.change(box, { target: { value: 'late bus' } });
    expect(onChange).toHaveBeenCalledWith('late bus');
  });

  it('a checkbox is named by its text and hands on its new state', () => {
    const onChange = vi.fn();
    render(<CheckboxField label="Paid leave" checked onChange={onChange} />);
    const box = screen.getByRole('checkbox', { name: 'Paid leave' });
    expect(box).toHaveProperty('checked', true);
    fireEvent.click(box);
    expect(onChange).toHaveBeenCalledWith(false);
  });
});
