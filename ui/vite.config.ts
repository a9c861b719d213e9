import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import type { Plugin } from 'vite';
import { editorClipboardService, writeClipboardWithoutGestures } from './src/editor/clipboardWrites';
import { indentRangeRewrites } from './src/editor/indentRanges';
import { editorLineLayer, renderLinesInPlace } from './src/editor/linesInPlace';
import { lineProjectionRewrites } from './src/editor/lineProjections';
import type { ModuleRewrite } from './src/editor/moduleRewrite';
import { suggestableWordsRewrites } from './src/editor/suggestableWords';

// The editor's modules that the build rewrites, each with its rewrite.
const editorRewrites: readonly ModuleRewrite[] = [
  // The editor's language services start their workers through one helper module, and that
  // module imports every editor feature for its side effects: the first language service to load
  // would bring back all that src/editor/monacoApi.ts leaves out. The page imports the features it
  // shows itself, so the helper keeps only its own code.
  [/monaco-editor\/esm\/vs\/internal\/common\/workers\.js$/, (code) => code.replace(/^import '[^']*';$/gm, '')],
  [editorLineLayer, renderLinesInPlace],
  [editorClipboardService, writeClipboardWithoutGestures],
  ...lineProjectionRewrites,
  ...indentRangeRewrites,
  // In the editor's worker.
  ...suggestableWordsRewrites,
];

function editorModulesRewritten(): Plugin {
  return {
    name: 'editor-modules-rewritten',
    transform(code, id) {
      const found = editorRewrites.find(([module]) => module.test(id));
      return found ? { code: found[1](code), map: null } : null;
    },
  };
}

// Every script in ASCII alone: WebKit keeps a script's bytes for as long as its functions live,
// and for a script with any other character a decoded copy beside them, two bytes a character once
// one lies outside Latin-1. A few such characters in a bundle (the editor's word-break tables, the
// explorer's file icons) tripled the memory its source takes: the 7 MB TypeScript worker held 21 MB.
const asciiOnly = { charset: 'ascii' } as const;

export default defineConfig({
  plugins: [react(), editorModulesRewritten()],
  base: '/',
  build: {
    // The build folder names the output directory (--outDir); it lies outside ui/.
    emptyOutDir: true,
    rolldownOptions: { output: asciiOnly },
  },
  // The workers are bundles of their own: the rewrites apply there too.
  worker: { plugins: () => [editorModulesRewritten()], rolldownOptions: { output: asciiOnly } },
  test: {
    environment: 'jsdom',
    globals: true,
    setupFiles: ['./src/test/setup.ts'],
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
