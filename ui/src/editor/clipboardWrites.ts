// On WebKit the editor's clipboard service starts a clipboard write at every key press and click,
// and cancels the one before, so that a later `writeText` (after an await) still counts as made
// during the user's gesture. Each start asks the window, synchronously, for its clipboard's change
// count, and at 100 keys a second that round trip waits behind the window's frames: it held every
// key about 10 ms (measured here). The host lets the page's script write the clipboard at any
// time (`webkit_settings_set_javascript_can_access_clipboard`), so `writeText` needs no gesture,
// and the build leaves the workaround out. Copy and cut from the keyboard and the menus go through
// the browser's own copy command and never used it.

import { rewriteStep } from './moduleRewrite';

export const editorClipboardService = /monaco-editor\/esm\/vs\/platform\/clipboard\/browser\/clipboardService\.js$/;

const workaroundInstalled = /(if \(isSafari \|\| isWebkitWebView\) \{\s*)this\.installWebKitWriteTextWorkaround\(\);/;

/**
 * The editor's clipboard service without its per-key clipboard writes; throws when the service no
 * longer installs them that way, so an update of the editor cannot bring them back silently.
 */
export function writeClipboardWithoutGestures(code: string): string {
  return rewriteStep(code, workaroundInstalled, (_, before) => before, 'installs its WebKit clipboard workaround');
}
