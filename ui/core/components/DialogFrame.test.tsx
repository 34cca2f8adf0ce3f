import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { DialogFrame } from './DialogFrame';

describe('dialog frame', () => {
  it('closes on Escape from inside, but not when an inner control already handled the key', () => {
    const onClose = vi.fn();
    render(
      <DialogFrame title="New Group" onClose={onClose}>
        <input aria-label="Name" />
        <input
          aria-label="Search"
          onKeyDown={(event) => {
            if (event.key === 'Escape') event.preventDefault();
          }}
        />
      </DialogFrame>,
    );
    fireEvent.keyDown(screen.getByRole('textbox', { name: 'Search' }), { key: 'Escape' });
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(screen.getByRole('textbox', { name: 'Name' }), { key: 'Enter' });
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(screen.getByRole('textbox', { name: 'Name' }), { key: 'Escape' });
    expect(onClose).toHaveBeenCalledOnce();
  });

  it('leaves Escape to a menu that is open', () => {
    const onClose = vi.fn();
    render(
      <DialogFrame title="Group Members" onClose={onClose}>
        <input aria-label="Name" />
        <div role="menu" aria-label="Actions" />
      </DialogFrame>,
    );
    fireEvent.keyDown(screen.getByRole('textbox', { name: 'Name' }), { key: 'Escape' });
    expect(onClose).not.toHaveBeenCalled();
  });
});
