import { Component, type ErrorInfo, type ReactNode } from 'react';

interface ErrorBoundaryProps {
  children: ReactNode;
}

interface ErrorBoundaryState {
  error: { message: string; stack: string } | null;
}

function describeError(error: unknown): { message: string; stack: string } {
  if (error instanceof Error) return { message: error.message, stack: error.stack ?? '' };
  return { message: String(error), stack: '' };
}

/**
 * Replaces what is below it (the whole interface, or one tab) with the error and a way to retry
 * when rendering fails there. Errors in event handlers and asynchronous code never reach it.
 */
export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  override state: ErrorBoundaryState = { error: null };

  static getDerivedStateFromError(error: unknown): ErrorBoundaryState {
    return { error: describeError(error) };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error('[App] render failed:', error, info.componentStack);
  }

  private readonly retry = () => {
    this.setState({ error: null });
  };

  override render() {
    const { error } = this.state;
    if (error === null) return this.props.children;
    return (
      <div className="flex h-full items-center justify-center bg-background p-6 text-foreground">
        <div
          role="alert"
          className="w-full max-w-2xl rounded-lg border bg-card p-6 text-card-foreground shadow-sm"
        >
          <h1 className="mb-4 text-xl font-semibold">Something went wrong</h1>
          <pre className="mb-4 max-h-96 overflow-auto whitespace-pre-wrap break-words rounded-md bg-muted p-3 font-mono text-xs text-muted-foreground">
            {`${error.message}\n\n${error.stack}`}
          </pre>
          <button
            type="button"
            onClick={this.retry}
            className="rounded-md bg-primary px-4 py-2 text-sm font-medium text-primary-foreground hover:bg-primary/90 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
          >
            Try Again
          </button>
        </div>
      </div>
    );
  }
}
