import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { Field, TextInput } from './formParts';

describe('TextInput', () => {
  it('is named by its field and hands each new text to onChange', () => {
    const onChange = vi.fn();
    render(
      <Field label="Name">
        <TextInput value="Ann" placeholder="e.g. Engineering" onChange={onChange} />
      </Field>,
    );
    const box = screen.getByRole('textbox', { name: 'Name' });
    expect(box).toHaveProperty('value', 'Ann');
    expect(box.getAttribute('placeholder')).toBe('e.g. Engineering');
    fireEvent.change(box, { target: { value: 'Anna' } });
    expect(onChange).toHaveBeenCalledWith('Anna');
  });
});
