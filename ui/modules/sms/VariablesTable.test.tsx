import { render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { VariablesTable } from './VariablesTable';

// jsdom lays nothing out; the scroller is given the height it has on screen.
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(288);
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(800);
});
afterEach(() => {
  vi.restoreAllMocks();
});

describe('the variables table', () => {
  it('keeps only the rows in view in the page for ten thousand recipients', async () => {
    const recipients = Array.from(
      { length: 10_000 },
      (_, i) => `2557${String(i).padStart(8, '0')}`,
    );
    render(
      <VariablesTable
        recipients={recipients}
        variables={['name', 'amount']}
        values={{ '255700000000': { name: 'Juma' } }}
        onChange={() => undefined}
      />,
    );
    expect(await screen.findByRole('textbox', { name: 'name for 255700000000' })).toHaveProperty(
      'value',
      'Juma',
    );
    const rows = screen.getAllByRole('row').length - 1;
    expect(rows).toBeGreaterThan(0);
    expect(rows).toBeLessThan(40);
  });
});
