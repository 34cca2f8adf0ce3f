import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { ErrorBoundary } from './ErrorBoundary';

/** The error the child below throws while rendering; null renders normally. */
let renderFailure: unknown = null;

function Workspace() {
  // Tests also throw values that are not Errors, as third-party code may.
  // eslint-disable-next-line @typescript-eslint/only-throw-error
  if (renderFailure !== null) throw renderFailure;
  return <p>Workspace</p>;
}

describe('ErrorBoundary', () => {
  it('renders its children when nothing fails', () => {
    render(
      <ErrorBoundary>
        <Workspace />
      </ErrorBoundary>,
    );
    expect(screen.getByText('Workspace')).toBeInTheDocument();
    expect(screen.queryByText('Something went wrong')).not.toBeInTheDocument();
  });

  it('shows the message, a blank line and the stack, and retries the tree', async () => {
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const error = new Error('organisation list is undefined');
    error.stack =
      'Error: organisation list is undefined\n    at OrgSwitcher (OrgSwitcher.tsx:12:5)';
    renderFailure = error;

    render(
      <ErrorBoundary>
        <Workspace />
      </ErrorBoundary>,
    );

    expect(screen.getByRole('heading', { name: 'Something went wrong' })).toBeInTheDocument();
    const details = screen.getByRole('alert').querySelector('pre');
    expect(details?.textContent).toBe(`organisation list is undefined\n\n${error.stack}`);
    expect(consoleError.mock.calls.some(([text]) => text === '[App] render failed:')).toBe(true);

    renderFailure = null;
    await userEvent.click(screen.getByRole('button', { name: 'Try Again' }));
    expect(screen.getByText('Workspace')).toBeInTheDocument();
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });

  it('describes a thrown value that is not an Error', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    renderFailure = 'plain text failure';
    render(
      <ErrorBoundary>
        <Workspace />
      </ErrorBoundary>,
    );
    renderFailure = null;
    expect(screen.getByRole('alert').querySelector('pre')?.textContent).toBe(
      'plain text failure\n\n',
    );
  });
});
