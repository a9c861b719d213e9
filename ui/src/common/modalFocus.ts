// The keyboard focus of a modal box: the one place both the dialogs and the palette keep it.

import { createContext, useContext, useLayoutEffect, useRef, type KeyboardEvent, type RefObject } from 'react';

/** Where the focus goes once a modal closes, given the element that had it before the modal opened. */
export type FocusReturn = (before: Element | null) => void;

/** Back to the element that had the focus, while it is still on the page. */
export const restoreFocus: FocusReturn = (before) => {
  if (before instanceof HTMLElement && before.isConnected) before.focus();
};

/** The shell says where the focus goes back to; without it, to where it was. */
export const FocusReturnContext = createContext<FocusReturn>(restoreFocus);

const FOCUSABLE = 'a[href], button, input, select, textarea, iframe, [tabindex], [contenteditable]:not([contenteditable="false"])';

/** The elements inside `box` that Tab stops at, in document order. */
export function tabStops(box: HTMLElement): HTMLElement[] {
  return [...box.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
    (element) =>
      element.tabIndex >= 0 &&
      !element.matches(':disabled') &&
      !(element instanceof HTMLInputElement && element.type === 'hidden') &&
      element.closest('[hidden], [inert]') === null,
  );
}

/**
 * Keeps the keyboard focus inside a modal box while it is open: the box takes the focus as it opens
 * (its own controls may take it from there), Tab and Shift+Tab go round the box's controls and never
 * reach the page behind, and once the box closes the focus goes back. The box carries
 * `aria-modal="true"` and `tabIndex={-1}`; the result handles its key presses.
 */
export function useModalFocus(box: RefObject<HTMLElement | null>, isOpen: boolean, initial?: () => HTMLElement | null) {
  const focusReturn = useContext(FocusReturnContext);
  const latest = useRef({ focusReturn, initial });
  latest.current = { focusReturn, initial };

  // Before paint, so that no key press finds the focus still behind the box.
  useLayoutEffect(() => {
    if (!isOpen) return;
    const before = document.activeElement;
    (latest.current.initial?.() ?? box.current)?.focus();
    return () => {
      // A modal opened over another gives the focus back to that one, never to the page behind both.
      if (before instanceof HTMLElement && before.isConnected && before.closest('[aria-modal="true"]')) before.focus();
      else latest.current.focusReturn(before);
    };
  }, [isOpen, box]);

  return (event: KeyboardEvent) => {
    // A control that takes Tab itself (a shortcut being recorded) has already said so.
    if (event.key !== 'Tab' || event.defaultPrevented || event.ctrlKey || event.altKey || event.metaKey) return;
    const element = box.current;
    if (!element) return;
    event.preventDefault();
    const stops = tabStops(element);
    if (stops.length === 0) return element.focus();
    const at = stops.indexOf(document.activeElement as HTMLElement);
    const last = stops.length - 1;
    const next = event.shiftKey ? (at <= 0 ? last : at - 1) : at === -1 || at === last ? 0 : at + 1;
    stops[next].focus();
  };
}
