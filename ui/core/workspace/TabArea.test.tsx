import { act, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { screens } from './slots';
import { TabArea } from './TabArea';
import { tabStore } from './tabs';

function Broken(): never {
  throw new TypeError("Cannot read properties of undefined (reading 'map')");
}

function Analytics() {
  return <p>Usage analytics</p>;
}

const undo: (() => void)[] = [];
afterEach(() => {
  for (const clear of undo.splice(0)) clear();
  vi.restoreAllMocks();
});

describe('tab area', () => {
  it('shows a screen that fails to render as an error in its place; other tabs still open', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    undo.push(screens.fill('profile', Broken), screens.fill('analytics', Analytics));
    act(() => {
      tabStore.setState({ activeTab: 'profile' });
    });
    render(<TabArea />);
    expect(screen.getByRole('alert')).toHaveTextContent('Something went wrong');
    expect(screen.getByRole('alert')).toHaveTextContent("reading 'map'");

    act(() => {
      tabStore.setState({ activeTab: 'analytics' });
    });
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByText('Usage analytics')).toBeInTheDocument();
  });
});
