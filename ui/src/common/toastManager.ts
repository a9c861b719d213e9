// The notification store: any code may post; ToastContainer shows what it holds.

import { errorText } from './errorText';

export const ERROR_TOAST_DURATION = 5000;
export const WARNING_TOAST_DURATION = 4000;
export const SUCCESS_TOAST_DURATION = 3000;
export const INFO_TOAST_DURATION = 3000;

export type ToastType = 'error' | 'warning' | 'success' | 'info';

/** One notification card. A duration of 0 or less keeps it until closed. */
export interface Toast {
  id: string;
  type: ToastType;
  message: string;
  duration: number;
}

export type ToastListener = (toasts: Toast[]) => void;

export class ToastManager {
  /** Oldest first. Replaced on every change, never edited in place, so it can serve as a snapshot. */
  toasts: Toast[] = [];
  listeners = new Set<ToastListener>();
  toastCounter = 0;

  /** Without an error (absent, null or empty) the message stands alone. */
  showError(message: string, error?: unknown, duration = ERROR_TOAST_DURATION): void {
    const hasError = error !== undefined && error !== null && error !== '';
    this.addToast('error', hasError ? `${message}: ${errorText(error)}` : message, duration);
  }

  showWarning(message: string, duration = WARNING_TOAST_DURATION): void {
    this.addToast('warning', message, duration);
  }

  showSuccess(message: string, duration = SUCCESS_TOAST_DURATION): void {
    this.addToast('success', message, duration);
  }

  showInfo(message: string, duration = INFO_TOAST_DURATION): void {
    this.addToast('info', message, duration);
  }

  addToast(type: ToastType, message: string, duration: number): void {
    this.toastCounter += 1;
    const toast: Toast = { id: `toast-${this.toastCounter}-${Date.now()}`, type, message, duration };
    this.toasts = [...this.toasts, toast];
    this.notifyListeners();
    if (duration > 0) setTimeout(() => this.removeToast(toast.id), duration);
  }

  removeToast(id: string): void {
    this.toasts = this.toasts.filter((toast) => toast.id !== id);
    this.notifyListeners();
  }

  /** The listener hears the current list at once; the result removes it again. */
  subscribe(listener: ToastListener): () => void {
    this.listeners.add(listener);
    listener([...this.toasts]);
    return () => {
      this.listeners.delete(listener);
    };
  }

  notifyListeners(): void {
    for (const listener of [...this.listeners]) listener([...this.toasts]);
  }
}

export const toastManager = new ToastManager();
