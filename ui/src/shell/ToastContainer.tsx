import { useSyncExternalStore } from 'react';
import { toastManager, type Toast } from '../common/toastManager';

const TOAST_ICONS: Record<string, string> = { error: '❌', warning: '⚠️', success: '✅', info: 'ℹ️' };

export function toastIcon(type: string): string {
  return TOAST_ICONS[type] ?? 'ℹ️';
}

const subscribe = (onChange: () => void) => toastManager.subscribe(onChange);
const currentToasts = (): Toast[] => toastManager.toasts;

function useToasts(): Toast[] {
  return useSyncExternalStore(subscribe, currentToasts);
}

/** The notification cards, top right, newest last. */
export function ToastContainer() {
  const toasts = useToasts();
  if (toasts.length === 0) return null;
  return (
    <div className="toast-container">
      {toasts.map((toast) => (
        <div key={toast.id} className={`toast toast-${toast.type}`} role="alert">
          <span className="toast-icon">{toastIcon(toast.type)}</span>
          <span className="toast-message">{toast.message}</span>
          <button
            type="button"
            className="toast-close"
            aria-label="Close notification"
            onClick={() => toastManager.removeToast(toast.id)}
          >
            ✕
          </button>
        </div>
      ))}
    </div>
  );
}
