import { resolveShortcutBindings } from '../common/keybindings';
import type { ShortcutBinding } from '../common/shortcuts';
import type { ShellActions } from './actions';

/** The shortcuts no dialog can change. */
function fixedShortcuts(actions: ShellActions): ShortcutBinding[] {
  return [
    { key: '\\', ctrlOrCmd: true, action: actions.toggleSplit },
    { key: '=', ctrlOrCmd: true, action: actions.zoomIn },
    { key: '-', ctrlOrCmd: true, action: actions.zoomOut },
  ];
}

/**
 * The window's shortcuts, in matching order: the commands of the Keyboard Shortcuts dialog with
 * the combinations the user stored (their defaults otherwise), then the fixed ones. With no
 * stored combination these are Ctrl+N, O, Shift+S, S, W, F, H, G, Shift+P, \, = and -, each
 * also with modifiers it does not name held (Ctrl+Alt+N makes a new file; Ctrl+P stays free).
 */
export function globalShortcuts(
  actions: ShellActions,
  keybindings: Readonly<Record<string, string>> | undefined,
): ShortcutBinding[] {
  const bindable = resolveShortcutBindings(keybindings, {
    new: actions.newFile,
    open: actions.openFile,
    save: actions.save,
    saveAs: actions.saveAs,
    close: actions.close,
    find: actions.find,
    replace: actions.replace,
    goToLine: actions.goToLine,
    commandPalette: actions.commandPalette,
    toggleComment: actions.toggleComment,
    wordWrap: actions.toggleWordWrap,
  });
  return [...bindable, ...fixedShortcuts(actions)];
}
