import { render, screen } from '@testing-library/react';
import { Suspense, createElement } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { ErrorBoundary } from '../ErrorBoundary';
import { BUILT_IN_MODULES } from './builtInModules';
import { moduleComponents } from './moduleChunks';

function Helpdesk() {
  return <p>helpdesk ready</p>;
}

function show(tabKey: string, components: ReturnType<typeof moduleComponents>) {
  const component = components.get(tabKey);
  if (component === undefined) throw new Error(`no component for ${tabKey}`);
  return render(
    <ErrorBoundary>
      <Suspense fallback={<p>loading</p>}>{createElement(component)}</Suspense>
    </ErrorBoundary>,
  );
}

describe('module chunks', () => {
  it('loads a present chunk once, on first render, and skips modules without one', async () => {
    const load = vi.fn(() => Promise.resolve({ HelpdeskPanel: Helpdesk }));
    const components = moduleComponents(BUILT_IN_MODULES, {
      '../../modules/helpdesk/HelpdeskPanel.tsx': load,
    });
    expect([...components.keys()]).toEqual(['helpdesk']);
    expect(load).not.toHaveBeenCalled();

    const first = show('helpdesk', components);
    expect(screen.getByText('loading')).toBeInTheDocument();
    await screen.findByText('helpdesk ready');
    first.unmount();
    show('helpdesk', components);
    expect(screen.getByText('helpdesk ready')).toBeInTheDocument();
    expect(load).toHaveBeenCalledOnce();
  });

  it.each([
    ['a chunk that fails to load', () => Promise.reject(new Error('Failed to fetch chunk'))],
    ['a chunk without a component', () => Promise.resolve({ something: 1 })],
  ])('shows %s through the error boundary', async (_case, load) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const components = moduleComponents(BUILT_IN_MODULES, {
      '../../modules/payroll/PayrollModule.tsx': load,
    });
    show('payroll', components);
    expect(await screen.findByText('Something went wrong')).toBeInTheDocument();
  });
});
