// The command palette's entries: the text tools, each acting on the whole text of the active tab.

import { toastManager } from '../services/toastManager';
import { formatJson, formatJsonSorted, minifyJson, validateJson } from '../tools/json';
import { formatXml, validateXml } from '../tools/xml';
import { formatYaml } from '../tools/yaml';
import type { Tab } from '../types';

export interface PaletteCommand {
  id: string;
  label: string;
  description: string;
  category: string;
  action: () => void;
}

export interface PaletteTarget {
  activeTab: Tab | null | undefined;
  /** Replaces a tab's text; the editor applies it as one undoable edit. */
  updateTabContent: (tabId: string, content: string) => void;
}

const INDENT = 2;

/** The palette's entries for the tab active now; the shell builds them anew on every render. */
export function buildPaletteCommands({ activeTab, updateTabContent }: PaletteTarget): PaletteCommand[] {
  /** Replaces the text with the tool's result; on failure the text stays as it was. */
  const replaceWith = (tool: (text: string) => string, failure: string, success?: string) => () => {
    if (!activeTab) return;
    let result: string;
    try {
      result = tool(activeTab.content);
    } catch (error) {
      toastManager.showError(failure, error);
      return;
    }
    updateTabContent(activeTab.id, result);
    if (success) toastManager.showSuccess(success);
  };

  const validateJsonText = () => {
    if (!activeTab) return;
    const verdict = validateJson(activeTab.content);
    if (verdict.valid) toastManager.showSuccess('Valid JSON');
    else if (verdict.line !== undefined)
      toastManager.showError(`Invalid JSON at line ${verdict.line}, column ${verdict.column}: ${verdict.error}`);
    else toastManager.showError(`Invalid JSON: ${verdict.error}`);
  };

  const validateXmlText = () => {
    if (!activeTab) return;
    const verdict = validateXml(activeTab.content);
    if (verdict.valid) toastManager.showSuccess('Valid XML');
    else toastManager.showError(`Invalid XML: ${verdict.error}`);
  };

  return [
    {
      id: 'json-format',
      label: 'Format JSON',
      description: 'Pretty print JSON with indentation',
      category: 'JSON',
      action: replaceWith((text) => formatJson(text, INDENT), 'Failed to format JSON', 'JSON formatted successfully'),
    },
    {
      id: 'json-minify',
      label: 'Minify JSON',
      description: 'Remove all whitespace from JSON',
      category: 'JSON',
      action: replaceWith(minifyJson, 'Failed to minify JSON'),
    },
    {
      id: 'json-validate',
      label: 'Validate JSON',
      description: 'Check if JSON is valid',
      category: 'JSON',
      action: validateJsonText,
    },
    {
      id: 'json-sort-keys',
      label: 'Sort JSON Keys',
      description: 'Sort object keys alphabetically',
      category: 'JSON',
      action: replaceWith((text) => formatJsonSorted(text, INDENT), 'Failed to sort JSON keys'),
    },
    {
      id: 'xml-format',
      label: 'Format XML',
      description: 'Format XML with proper indentation',
      category: 'XML',
      action: replaceWith((text) => formatXml(text, INDENT), 'Failed to format XML'),
    },
    {
      id: 'xml-validate',
      label: 'Validate XML',
      description: 'Check if XML is valid',
      category: 'XML',
      action: validateXmlText,
    },
    {
      id: 'yaml-format',
      label: 'Format YAML',
      description: 'Format YAML with proper indentation',
      category: 'YAML',
      action: replaceWith((text) => formatYaml(text, INDENT), 'Failed to format YAML'),
    },
  ];
}
