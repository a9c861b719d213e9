import type { CodeEditor } from './MonacoEditor';

/**
 * Keys closer together than this are one burst. Well above the time between keys, and above the
 * time the page may take to hear each of them when it is behind: a burst that ended and began again
 * at every key would re-render the whole view twice a key.
 */
export const KEY_BURST_GAP_MS = 500;

/**
 * While keys come in a burst (a held key, fast typing), the editor follows the caret by jumping
 * instead of gliding. A glide repaints the whole view at every frame it lasts, and at 30 keys a
 * second one glide follows another: at the right end of a long line or the foot of the view each
 * key cost about three repaints of the whole view instead of one, more than the page and the window
 * can draw in the time between keys. A single key, the wheel and the scroll bar still glide, and
 * the editor glides again once the keys stop. Returns the stop.
 */
export function glideOnlyWhenKeysRest(editor: CodeEditor): () => void {
  let lastKey = -Infinity;
  let jumping = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const glideAgain = () => {
    timer = undefined;
    jumping = false;
    editor.updateOptions({ smoothScrolling: true });
  };
  const keys = editor.onKeyDown(() => {
    const now = performance.now();
    if (!jumping && now - lastKey < KEY_BURST_GAP_MS && editor.getRawOptions().smoothScrolling) {
      jumping = true;
      editor.updateOptions({ smoothScrolling: false });
    }
    lastKey = now;
    if (!jumping) return;
    clearTimeout(timer);
    timer = setTimeout(glideAgain, KEY_BURST_GAP_MS);
  });
  return () => {
    keys.dispose();
    clearTimeout(timer);
  };
}
