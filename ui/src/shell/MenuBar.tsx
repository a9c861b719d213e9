import { memo, useState, type ReactNode } from 'react';
import { fileName } from '../common/paths';
import { formatShortcut } from '../common/shortcuts';
import { languageDisplayName } from '../editor/languages';
import type { EditorSettings } from '../records/settings';

type Action = () => void;

export interface MenuBarProps {
  onNew: Action;
  onOpen: Action;
  onOpenFolder: Action;
  onSave: Action;
  onSaveAs: Action;
  onClose: Action;
  onFind: Action;
  onReplace: Action;
  onGoToLine: Action;
  onToggleTheme: Action;
  onToggleWordWrap: Action;
  onToggleReadOnly: Action;
  onOpenSettings: Action;
  onOpenKeybindings: Action;
  onToggleExplorer: Action;
  onToggleSplitView: Action;
  onOpenInRightPane: Action;
  onSwapPanes: Action;
  onCopyPath: Action;
  onChangeLanguage: (languageId: string) => void;
  onOpenRecent: (path: string) => void;
  recentFiles: string[];
  settings: Pick<EditorSettings, 'theme' | 'wordWrap'>;
  hasActiveTab: boolean;
  isReadOnly: boolean;
  activeTabPath: string | null;
  splitViewEnabled: boolean;
  /** The right pane shows a tab that still exists. */
  hasRightPane: boolean;
}

type MenuName = 'file' | 'edit' | 'view';

interface LanguageGroup {
  label: string;
  /** Where the group's list sits against its entry; the stylesheet's place when absent. */
  top?: string;
  ids: string[];
}

const LANGUAGE_GROUPS: LanguageGroup[] = [
  { label: 'Web', ids: ['javascript', 'typescript', 'html', 'css', 'scss', 'sass', 'less'] },
  {
    label: 'Programming',
    top: '-100px',
    ids: ['python', 'java', 'c', 'cpp', 'csharp', 'go', 'rust', 'ruby', 'php', 'swift', 'kotlin', 'scala', 'r', 'lua', 'perl'],
  },
  { label: 'Data & Config', top: '-50px', ids: ['json', 'xml', 'yaml', 'toml', 'ini', 'sql'] },
  { label: 'Scripts & Docs', top: '-30px', ids: ['shell', 'powershell', 'bat', 'markdown', 'latex', 'plaintext'] },
];

interface OptionProps {
  label: string;
  shortcut?: string;
  enabled?: boolean;
  /** Tooltip of an item that is never enabled. */
  hint?: string;
  onSelect?: Action;
}

function Option({ label, shortcut, enabled = true, hint, onSelect }: OptionProps) {
  return (
    <div
      className={enabled ? 'menu-option' : 'menu-option disabled'}
      title={hint}
      onClick={enabled ? onSelect : undefined}
    >
      <span>{label}</span>
      {shortcut && <span className="shortcut">{shortcut}</span>}
    </div>
  );
}

/** Reminds of a key the code editor handles itself; never enabled. */
function EditorKey({ label, shortcut, hint }: { label: string; shortcut: string; hint: string }) {
  return <Option label={label} shortcut={shortcut} enabled={false} hint={hint} />;
}

function Submenu({ label, top, children }: { label: string; top?: string; children: ReactNode }) {
  return (
    <div className="menu-submenu">
      <span>{label}</span>
      <div className="menu-dropdown-nested" style={top ? { top } : undefined}>
        {children}
      </div>
    </div>
  );
}

const Divider = () => <div className="menu-divider" />;
const checked = (label: string, on: boolean) => (on ? `✓ ${label}` : label);

interface MenuProps {
  name: MenuName;
  title: string;
  openMenu: MenuName | null;
  setOpenMenu: (update: (open: MenuName | null) => MenuName | null) => void;
  children: ReactNode;
}

function Menu({ name, title, openMenu, setOpenMenu, children }: MenuProps) {
  return (
    <div className="menu-item" onClick={() => setOpenMenu((open) => (open === name ? null : name))}>
      {title}
      {openMenu === name && (
        // Any click inside the list closes the menu here, so that it cannot reach the
        // title and open the menu again.
        <div
          className="menu-dropdown"
          onClick={(event) => {
            event.stopPropagation();
            setOpenMenu(() => null);
          }}
          onMouseLeave={() => setOpenMenu(() => null)}
        >
          {children}
        </div>
      )}
    </div>
  );
}

/** Repaints only when its own props change: the shell renders on every key press. */
export const MenuBar = memo(function MenuBar(props: MenuBarProps) {
  const [openMenu, setOpenMenu] = useState<MenuName | null>(null);
  const { hasActiveTab, recentFiles, settings } = props;
  const menu = { openMenu, setOpenMenu };

  return (
    <div className="menu-bar">
      <Menu {...menu} name="file" title="File">
        <Option label="New" shortcut={formatShortcut('N')} onSelect={props.onNew} />
        <Option label="Open File..." shortcut={formatShortcut('O')} onSelect={props.onOpen} />
        <Option label="Open Folder..." onSelect={props.onOpenFolder} />
        <Divider />
        <Option label="Save" shortcut={formatShortcut('S')} enabled={hasActiveTab} onSelect={props.onSave} />
        <Option
          label="Save As..."
          shortcut={formatShortcut('S', true, true)}
          enabled={hasActiveTab}
          onSelect={props.onSaveAs}
        />
        <Divider />
        {recentFiles.length > 0 && (
          <>
            <Submenu label="Recent Files">
              {recentFiles.map((path, index) => (
                <Option key={`${index}:${path}`} label={fileName(path)} onSelect={() => props.onOpenRecent(path)} />
              ))}
            </Submenu>
            <Divider />
          </>
        )}
        <Option label="Close Tab" shortcut={formatShortcut('W')} enabled={hasActiveTab} onSelect={props.onClose} />
      </Menu>

      <Menu {...menu} name="edit" title="Edit">
        <Option label="Find..." shortcut={formatShortcut('F')} enabled={hasActiveTab} onSelect={props.onFind} />
        <Option
          label="Find & Replace..."
          shortcut={formatShortcut('H')}
          enabled={hasActiveTab}
          onSelect={props.onReplace}
        />
        <Option label="Go to Line..." shortcut={formatShortcut('G')} enabled={hasActiveTab} onSelect={props.onGoToLine} />
        <Divider />
        <EditorKey label="Toggle Line Comment" shortcut="⌘/" hint="Use Cmd/Ctrl + / in editor" />
        <EditorKey label="Toggle Block Comment" shortcut="⇧⌥A" hint="Use Shift + Alt + A in editor" />
        <Divider />
        <EditorKey label="Duplicate Line" shortcut="⇧⌥↓" hint="Use Shift + Alt + Down in editor" />
        <EditorKey label="Move Line Up" shortcut="⌥↑" hint="Use Alt + Up in editor" />
        <EditorKey label="Move Line Down" shortcut="⌥↓" hint="Use Alt + Down in editor" />
        <EditorKey
          label="Delete Line"
          shortcut={formatShortcut('K', true, true)}
          hint="Use Cmd/Ctrl + Shift + K in editor"
        />
        <Divider />
        <EditorKey label="Format Document" shortcut="⇧⌥F" hint="Use Shift + Alt + F in editor" />
      </Menu>

      <Menu {...menu} name="view" title="View">
        <Option label={checked('Enable Dark Theme', settings.theme === 'dark')} onSelect={props.onToggleTheme} />
        <Divider />
        <Option label={checked('Word Wrap', settings.wordWrap)} onSelect={props.onToggleWordWrap} />
        <Option
          label={checked('Read-Only', props.isReadOnly)}
          enabled={hasActiveTab}
          onSelect={props.onToggleReadOnly}
        />
        <Divider />
        <Option label="Toggle Explorer" onSelect={props.onToggleExplorer} />
        <Option
          label={checked('Split View', props.splitViewEnabled)}
          shortcut={formatShortcut('\\')}
          onSelect={props.onToggleSplitView}
        />
        <Option
          label="Open in Right Pane"
          enabled={hasActiveTab && props.splitViewEnabled}
          onSelect={props.onOpenInRightPane}
        />
        <Option label="Swap Panes" enabled={props.hasRightPane} onSelect={props.onSwapPanes} />
        <Divider />
        <Option label="Copy File Path" enabled={Boolean(props.activeTabPath)} onSelect={props.onCopyPath} />
        <Divider />
        <Submenu label="Language">
          {LANGUAGE_GROUPS.map(({ label, top, ids }) => (
            <Submenu key={label} label={label} top={top}>
              {ids.map((id) => (
                <Option key={id} label={languageDisplayName(id)} onSelect={() => props.onChangeLanguage(id)} />
              ))}
            </Submenu>
          ))}
        </Submenu>
        <Divider />
        <Option label="Keyboard Shortcuts..." onSelect={props.onOpenKeybindings} />
        <Option label="Preferences..." onSelect={props.onOpenSettings} />
      </Menu>
    </div>
  );
});
