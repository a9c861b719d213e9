import installedClipboardService from 'monaco-editor/platform/clipboard/browser/clipboardService.js?raw';
import { writeClipboardWithoutGestures } from './clipboardWrites';

describe('writeClipboardWithoutGestures', () => {
  it("takes the per-key clipboard writes out of the installed editor's clipboard service", () => {
    expect(installedClipboardService).toContain('this.installWebKitWriteTextWorkaround();');
    const rewritten = writeClipboardWithoutGestures(installedClipboardService);
    expect(rewritten).not.toContain('this.installWebKitWriteTextWorkaround();');
    // The method itself and the rest of the service stay as they were.
    expect(rewritten).toContain('installWebKitWriteTextWorkaround() {');
    expect(rewritten).toContain('async writeText(text, type) {');
    expect(rewritten.length).toBe(installedClipboardService.length - 'this.installWebKitWriteTextWorkaround();'.length);
  });

  it('refuses a clipboard service that no longer installs the workaround that way', () => {
    expect(() => writeClipboardWithoutGestures('class BrowserClipboardService {}')).toThrow();
  });
});
