import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { installTestBridge, type TestBridge } from '../bridge/testBridge';
import { NewWindowDialog } from './NewWindowDialog';
import { Sidebar } from './Sidebar';

let bridge: TestBridge | null = null;

afterEach(() => {
  bridge?.uninstall();
  bridge = null;
});

describe('sidebar', () => {
  it('starts collapsed unless the stored value is "false", and remembers a toggle', async () => {
    localStorage.setItem('velmora_ribbon_collapsed', 'yes');
    const { unmount } = render(<Sidebar />);
    const nav = screen.getByRole('navigation', { name: 'Workspace' });
    expect(nav.style.width).toBe('64px');
    await userEvent.click(screen.getByTitle('Expand sidebar'));
    expect(nav.style.width).toBe('192px');
    expect(localStorage.getItem('velmora_ribbon_collapsed')).toBe('false');
    unmount();

    render(<Sidebar />);
    expect(screen.getByRole('navigation', { name: 'Workspace' }).style.width).toBe('192px');
    expect(screen.getByText('Enterprise Business Operating System')).toBeInTheDocument();
  });

  it('asks the host for a fresh window and closes the dialog even when the host refuses', async () => {
    bridge = installTestBridge();
    bridge.fail('open_new_window', 'window limit reached');
    render(
      <>
        <Sidebar />
        <NewWindowDialog />
      </>,
    );
    await userEvent.click(screen.getByRole('button', { name: 'New Window' }));
    expect(screen.getByRole('dialog', { name: 'Open New Window' })).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: /New Login/ }));
    expect(bridge.callsOf('open_new_window')[0]?.args).toEqual({
      mode: 'fresh',
      sessionJson: null,
    });
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
