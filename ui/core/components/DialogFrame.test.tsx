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

  it('takes the focus when it opens, so Escape reaches it, and gives it back when it closes', () => {
    const onClose = vi.fn();
    const opener = document.createElement('button');
    document.body.append(opener);
    opener.focus();
    const { unmount } = render(
      <DialogFrame title="Set Reminder" onClose={onClose}>
        <p>Remind me about: Invoice</p>
      </DialogFrame>,
    );
    const dialog = screen.getByRole('dialog', { name: 'Set Reminder' });
    expect(dialog).toHaveFocus();
    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledOnce();
    unmount();
    expect(opener).toHaveFocus();
    opener.remove();
  });

  it('leaves the focus on a field that asked for it', () => {
    render(
      <DialogFrame title="New Group" onClose={vi.fn()}>
        <input aria-label="Name" autoFocus />
      </DialogFrame>,
    );
    expect(screen.getByRole('textbox', { name: 'Name' })).toHaveFocus();
  });
});
