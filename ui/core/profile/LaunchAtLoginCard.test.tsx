import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { installTestBridge, type TestBridge } from '../bridge/testBridge';
import { LaunchAtLoginCard } from './LaunchAtLoginCard';

let bridge: TestBridge | undefined;

afterEach(() => {
  bridge?.uninstall();
});

describe('start at login', () => {
  it('shows the stored setting and turns it on and off through the host', async () => {
    let stored = false;
    bridge = installTestBridge({
      answers: {
        get_launch_at_login: () => stored,
        set_launch_at_login: ({ enabled }) => (stored = enabled),
      },
    });
    render(<LaunchAtLoginCard />);
    const toggle = await screen.findByRole('switch', { name: 'Start at login' });
    expect(toggle).toHaveAttribute('aria-checked', 'false');
    await userEvent.click(toggle);
    expect(toggle).toHaveAttribute('aria-checked', 'true');
    expect(bridge.callsOf('set_launch_at_login').map((call) => call.args)).toEqual([
      { enabled: true },
    ]);
    await userEvent.click(toggle);
    expect(toggle).toHaveAttribute('aria-checked', 'false');
    expect(stored).toBe(false);
  });

  it('keeps the setting and says why when the host cannot write the entry', async () => {
    bridge = installTestBridge({ answers: { get_launch_at_login: false } });
    bridge.fail('set_launch_at_login', 'Could not create the folder /home/ana/.config/autostart');
    render(<LaunchAtLoginCard />);
    const toggle = await screen.findByRole('switch', { name: 'Start at login' });
    await userEvent.click(toggle);
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Could not create the folder /home/ana/.config/autostart',
    );
    expect(toggle).toHaveAttribute('aria-checked', 'false');
  });

  it('offers nothing where no desktop host answers', async () => {
    bridge = installTestBridge();
    const { container } = render(<LaunchAtLoginCard />);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(container).toBeEmptyDOMElement();
  });
});
