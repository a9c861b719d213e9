import { Component, type ErrorInfo, type ReactNode } from 'react';
import { toastManager } from '../common/toastManager';

export interface ErrorBoundaryProps {
  children?: ReactNode;
}

interface ErrorBoundaryState {
  hasError: boolean;
  error: unknown;
  errorInfo: ErrorInfo | null;
}

/** Stands in for the whole application when rendering it throws. */
export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  state: ErrorBoundaryState = { hasError: false, error: null, errorInfo: null };

  static getDerivedStateFromError(error: unknown): Partial<ErrorBoundaryState> {
    return { hasError: true, error };
  }

  componentDidCatch(error: unknown, errorInfo: ErrorInfo): void {
    console.error('React Error Boundary caught an error:', error, errorInfo);
    this.setState({ error, errorInfo });
    toastManager.showError('Application error occurred. Please try refreshing the page.', error);
  }

  /** Mounts the application anew; the failed instance's documents are gone. */
  handleReset = (): void => {
    this.setState({ hasError: false, error: null, errorInfo: null });
  };

  render(): ReactNode {
    if (!this.state.hasError) return this.props.children;
    const { error, errorInfo } = this.state;
    return (
      <div className="error-boundary">
        <div className="error-boundary-content">
          <div className="error-boundary-icon">⚠️</div>
          <h1>Something went wrong</h1>
          <p className="error-boundary-message">The application encountered an unexpected error.</p>
          {error != null && (
            <details className="error-boundary-details">
              <summary>Error Details</summary>
              <pre className="error-boundary-stack">
                {String(error)}
                {errorInfo?.componentStack ?? ''}
              </pre>
            </details>
          )}
          <div className="error-boundary-actions">
            <button type="button" className="error-boundary-btn error-boundary-btn-primary" onClick={this.handleReset}>
              Try Again
            </button>
            <button
              type="button"
              className="error-boundary-btn error-boundary-btn-secondary"
              onClick={() => window.location.reload()}
            >
              Reload Page
            </button>
          </div>
        </div>
      </div>
    );
  }
}
