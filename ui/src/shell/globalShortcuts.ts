import type { ShortcutBinding } from '../utils/shortcuts';
import type { ShellActions } from './actions';

/**
 * The window's shortcuts, in matching order. Save As stands before Save so that Ctrl+Shift+S
 * saves as; Save tests no Shift, so Ctrl+S reaches it either way.
 */
export function globalShortcuts(actions: ShellActions): ShortcutBinding[] {
  return [
    { key: 'n', ctrlOrCmd: true, action: actions.newFile },
    { key: 'o', ctrlOrCmd: true, action: actions.openFile },
    { key: 's', ctrlOrCmd: true, shift: true, action: actions.saveAs },
    { key: 's', ctrlOrCmd: true, action: actions.save },
    { key: 'w', ctrlOrCmd: true, action: actions.close },
    { key: 'f', ctrlOrCmd: true, action: actions.find },
    { key: 'h', ctrlOrCmd: true, action: actions.replace },
    { key: 'g', ctrlOrCmd: true, action: actions.goToLine },
    { key: 'p', ctrlOrCmd: true, shift: true, action: actions.commandPalette },
    { key: '\\', ctrlOrCmd: true, action: actions.toggleSplit },
    { key: '=', ctrlOrCmd: true, action: actions.zoomIn },
    { key: '-', ctrlOrCmd: true, action: actions.zoomOut },
  ];
}
