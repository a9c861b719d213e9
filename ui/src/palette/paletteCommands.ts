// The command palette's text tools. Each works on the active tab's whole text and does nothing
// without an active tab; a tool that fails leaves the text as it was.

import { toastManager } from '../common/toastManager';
import type { PaletteCommand } from './CommandPalette';
import { formatJson, formatJsonSorted, minifyJson, validateJson } from './tools/json';
import { formatXml, validateXml } from './tools/xml';

/** The text of the active tab, and a way to replace it; null without an active tab. */
export interface PaletteTarget {
  text: string;
  replaceText: (text: string) => void;
}

type Tool = (target: PaletteTarget) => void;

/** Replaces the text with the rewrite, or shows why it could not be made. */
function rewrite(transform: (text: string) => string, failure: string, success?: string): Tool {
  return ({ text, replaceText }) => {
    let result: string;
    try {
      result = transform(text);
    } catch (error) {
      toastManager.showError(failure, error);
      return;
    }
    replaceText(result);
    if (success) toastManager.showSuccess(success);
  };
}

/**
 * A tool whose code is loaded on first use: Format YAML brings a whole YAML parser, which the
 * window does not need to start.
 */
function loadedOnUse(load: () => Promise<Tool>, failure: string): Tool {
  return (target) =>
    void load().then(
      (tool) => tool(target),
      (error: unknown) => toastManager.showError(failure, error),
    );
}

const validateJsonTool: Tool = ({ text }) => {
  const verdict = validateJson(text);
  if (verdict.valid) toastManager.showSuccess('Valid JSON');
  else if (verdict.line !== undefined)
    toastManager.showError(`Invalid JSON at line ${verdict.line}, column ${verdict.column}: ${verdict.error}`);
  else toastManager.showError(`Invalid JSON: ${verdict.error}`);
};

const validateXmlTool: Tool = ({ text }) => {
  const verdict = validateXml(text);
  if (verdict.valid) toastManager.showSuccess('Valid XML');
  else toastManager.showError(`Invalid XML: ${verdict.error}`);
};

const TOOLS: readonly (Omit<PaletteCommand, 'action'> & { run: Tool })[] = [
  {
    id: 'json-format',
    label: 'Format JSON',
    description: 'Pretty print JSON with indentation',
    category: 'JSON',
    run: rewrite((text) => formatJson(text, 2), 'Failed to format JSON', 'JSON formatted successfully'),
  },
  {
    id: 'json-minify',
    label: 'Minify JSON',
    description: 'Remove all whitespace from JSON',
    category: 'JSON',
    run: rewrite(minifyJson, 'Failed to minify JSON'),
  },
  {
    id: 'json-validate',
    label: 'Validate JSON',
    description: 'Check if JSON is valid',
    category: 'JSON',
    run: validateJsonTool,
  },
  {
    id: 'json-sort-keys',
    label: 'Sort JSON Keys',
    description: 'Sort object keys alphabetically',
    category: 'JSON',
    run: rewrite((text) => formatJsonSorted(text, 2), 'Failed to sort JSON keys'),
  },
  {
    id: 'xml-format',
    label: 'Format XML',
    description: 'Format XML with proper indentation',
    category: 'XML',
    run: rewrite((text) => formatXml(text, 2), 'Failed to format XML'),
  },
  {
    id: 'xml-validate',
    label: 'Validate XML',
    description: 'Check if XML is valid',
    category: 'XML',
    run: validateXmlTool,
  },
  {
    id: 'yaml-format',
    label: 'Format YAML',
    description: 'Format YAML with proper indentation',
    category: 'YAML',
    run: loadedOnUse(
      async () => {
        const { formatYaml } = await import('./tools/yaml');
        return rewrite((text) => formatYaml(text, 2), 'Failed to format YAML');
      },
      'Failed to format YAML',
    ),
  },
];

/** The palette's entries, acting on the target of the moment. */
export function paletteCommands(target: PaletteTarget | null): PaletteCommand[] {
  return TOOLS.map(({ run, ...entry }) => ({ ...entry, action: () => target && run(target) }));
}
