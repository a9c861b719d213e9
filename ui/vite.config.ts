import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import type { Plugin } from 'vite';
import { editorLineLayer, renderLinesInPlace } from './src/editor/linesInPlace';
import {
  countLinesWithoutTheirText,
  editorLineBreaks,
  editorTextModel,
  editorViewLines,
  findNoInjectedTextInAModelWithout,
  readLinesOnlyWhereTheyCanWrap,
} from './src/editor/lineProjections';

// The editor's language services start their workers through one helper module, and that module
// imports every editor feature for its side effects: the first language service to load would
// bring back all that src/editor/monacoApi.ts leaves out. The page imports the features it shows
// itself, so the helper keeps only its own code.
const workerHelper = /monaco-editor\/esm\/vs\/internal\/common\/workers\.js$/;
function editorFeaturesOnlyWherePageImportsThem(): Plugin {
  return {
    name: 'editor-features-only-where-page-imports-them',
    transform(code, id) {
      if (!workerHelper.test(id)) return null;
      return { code: code.replace(/^import '[^']*';$/gm, ''), map: null };
    },
  };
}

function editorLinesRenewedInPlace(): Plugin {
  return {
    name: 'editor-lines-renewed-in-place',
    transform(code, id) {
      return editorLineLayer.test(id) ? { code: renderLinesInPlace(code), map: null } : null;
    },
  };
}

function editorLinesProjectedWithoutTheirText(): Plugin {
  return {
    name: 'editor-lines-projected-without-their-text',
    transform(code, id) {
      if (editorViewLines.test(id)) return { code: countLinesWithoutTheirText(code), map: null };
      if (editorLineBreaks.test(id)) return { code: readLinesOnlyWhereTheyCanWrap(code), map: null };
      if (editorTextModel.test(id)) return { code: findNoInjectedTextInAModelWithout(code), map: null };
      return null;
    },
  };
}

export default defineConfig({
  plugins: [
    react(),
    editorFeaturesOnlyWherePageImportsThem(),
    editorLinesRenewedInPlace(),
    editorLinesProjectedWithoutTheirText(),
  ],
  base: '/',
  build: {
    // The build folder names the output directory (--outDir); it lies outside ui/.
    emptyOutDir: true,
  },
  test: {
    environment: 'jsdom',
    globals: true,
    setupFiles: ['./src/test/setup.ts'],
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
