import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { EditDeleteButtons } from './RowActions';

describe('EditDeleteButtons', () => {
  it.each([
    [undefined, 'Edit', 'Delete', 'Edit'],
    ['Annual', 'Edit Annual', 'Delete Annual', ''],
  ])('with name %s, names its buttons %s and %s', (name, edit, remove, text) => {
    const onEdit = vi.fn();
    const onDelete = vi.fn();
    render(<EditDeleteButtons name={name} onEdit={onEdit} onDelete={onDelete} />);
    const editButton = screen.getByRole('button', { name: edit });
    expect(editButton.textContent).toBe(text);
    fireEvent.click(screen.getByRole('button', { name: remove }));
    expect(onDelete).toHaveBeenCalledOnce();
    expect(onEdit).not.toHaveBeenCalled();
    fireEvent.click(editButton);
    expect(onEdit).toHaveBeenCalledOnce();
  });
});
