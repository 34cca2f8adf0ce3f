import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { TabBar } from './TabBar';

const TABS = [
  { key: 'a', label: 'Tickets' },
  { key: 'b', label: 'Dashboard' },
  { key: 'c', label: 'Settings' },
] as const;

function Harness({ start }: { start: string }) {
  const [active, setActive] = useState(start);
  return <TabBar tabs={TABS} active={active} onSelect={setActive} label="Sections" />;
}

const tab = (name: string) => screen.getByRole('tab', { name });

describe('TabBar', () => {
  it('keeps one tab in the Tab order and moves with the arrows, Home and End, wrapping', () => {
    render(<Harness start="a" />);
    expect(tab('Tickets').tabIndex).toBe(0);
    expect(tab('Dashboard').tabIndex).toBe(-1);
    tab('Tickets').focus();

    const steps: [string, string][] = [
      ['ArrowLeft', 'Settings'],
      ['ArrowRight', 'Tickets'],
      ['ArrowRight', 'Dashboard'],
      ['End', 'Settings'],
      ['Home', 'Tickets'],
    ];
    for (const [key, chosen] of steps) {
      fireEvent.keyDown(document.activeElement as Element, { key });
      expect(tab(chosen).getAttribute('aria-selected'), key).toBe('true');
      expect(document.activeElement).toBe(tab(chosen));
    }
  });

  it('leaves the first tab reachable when the chosen key is not among the tabs', () => {
    render(<Harness start="gone" />);
    expect(tab('Tickets').tabIndex).toBe(0);
    expect(screen.queryAllByRole('tab', { selected: true })).toHaveLength(0);
  });
});
