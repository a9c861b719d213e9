// Numbers of the settings record that only make sense above zero: zero or less counts as unset.

import { DEFAULT_SETTINGS } from '../records/settings';

/** A stored number, or the fallback when it is missing, not finite, or zero or less. */
function positiveOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : fallback;
}

/** The whole-number prefix of typed text ("2.7" gives 2), or the fallback when it has none above zero. */
export function wholeNumberOr(text: string, fallback: number): number {
  return positiveOr(parseInt(text, 10), fallback);
}

export function effectiveFontSize(value: unknown): number {
  return positiveOr(value, DEFAULT_SETTINGS.fontSize);
}

export function effectiveAutosaveDelay(value: unknown): number {
  return positiveOr(value, DEFAULT_SETTINGS.autosaveDelay);
}
