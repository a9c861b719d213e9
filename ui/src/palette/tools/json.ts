// JSON tools of the command palette. Each reads the whole text with the engine's parser and
// writes it back with the engine's writer. A document the parsed form cannot hold exactly
// (a repeated key, a number too large to keep) is refused rather than silently changed.

import { errorText } from '../../common/errorText';
import { lineAndColumn, scanJson } from './jsonScan';

export interface JsonVerdict {
  valid: boolean;
  error?: string;
  line?: number;
  column?: number;
}

function parseExactly(text: string): unknown {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch (error) {
    throw new Error(`Invalid JSON: ${errorText(error)}`);
  }
  const { lossyValue } = scanJson(text);
  if (lossyValue) throw new Error(lossyValue);
  return value;
}

export function formatJson(text: string, indent = 2): string {
  return JSON.stringify(parseExactly(text), null, indent);
}

export function minifyJson(text: string): string {
  return JSON.stringify(parseExactly(text));
}

export function formatJsonSorted(text: string, indent = 2): string {
  return JSON.stringify(sortKeysDeep(parseExactly(text)), null, indent);
}

export function sortKeysDeep(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(sortKeysDeep);
  if (value === null || typeof value !== 'object') return value;
  const record = value as Record<string, unknown>;
  // fromEntries defines own properties, so a "__proto__" key stays a member.
  return Object.fromEntries(
    Object.keys(record)
      .sort()
      .map((key) => [key, sortKeysDeep(record[key])]),
  );
}

export function validateJson(text: string): JsonVerdict {
  try {
    JSON.parse(text);
    return { valid: true };
  } catch (error) {
    const message = errorText(error);
    if (!(error instanceof SyntaxError)) return { valid: false, error: message };
    // Some engines name the offset in their message; for the others our own reading finds it.
    const named = /position (\d+)/.exec(message);
    const offset = named ? Number(named[1]) : scanJson(text).syntaxErrorAt;
    if (offset === undefined) return { valid: false, error: message };
    return { valid: false, error: message, ...lineAndColumn(text, offset) };
  }
}
