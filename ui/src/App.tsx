import { useEffect, useMemo, useRef, useState } from 'react';
import { FocusReturnContext, restoreFocus, type FocusReturn } from './common/modalFocus';
import { fileName } from './common/paths';
import { isMac, MAX_FONT_SIZE, MIN_FONT_SIZE, FONT_SIZE_STEP } from './common/shortcuts';
import { toastManager } from './common/toastManager';
import { GoToLineDialog } from './dialogs/GoToLineDialog';
import { SaveChangesDialog } from './dialogs/SaveChangesDialog';
import type { CodeEditor } from './editor/EditorPanel';
import { lineCount } from './editor/lineCount';
import { SplitView } from './editor/SplitView';
import { TabEditor } from './editor/TabEditor';
import { currentTabText, releaseClosedTabModels } from './editor/tabModels';
import { FileExplorer } from './explorer/FileExplorer';
import { useFileExplorer } from './explorer/useFileExplorer';
import { setWindowTitle } from './framework';
import { CommandPalette } from './palette/CommandPalette';
import { paletteCommands } from './palette/paletteCommands';
import { KeybindingsDialog } from './settings/KeybindingsDialog';
import { rebuildRecentMenu, recentFiles as readRecentFiles } from './settings/recentFiles';
import { SettingsDialog } from './settings/SettingsDialog';
import { effectiveAutosaveDelay, effectiveFontSize } from './settings/settingValues';
import type { ShellActions } from './shell/actions';
import { ActiveStatusBar } from './shell/ActiveStatusBar';
import { MenuBar } from './shell/MenuBar';
import { ToastContainer } from './shell/ToastContainer';
import { useCloseQuestions } from './shell/useCloseQuestions';
import { useDroppedFiles } from './shell/useDroppedFiles';
import { useEditorState } from './shell/useEditorState';
import { useGlobalShortcuts } from './shell/useGlobalShortcuts';
import { useMenuEvents } from './shell/useMenuEvents';
import { useStableCallbacks } from './shell/useStableCallbacks';
import { WelcomeScreen } from './shell/WelcomeScreen';
import { windowTitle } from './shell/windowTitle';
import { ExternalChangePrompt } from './tabs/ExternalChangePrompt';
import { TabBar } from './tabs/TabBar';
import { useAutosave } from './tabs/useAutosave';

/** The window's frame: which regions show, what each is given, and the actions they share. */
export function App() {
  const state = useEditorState();
  const {
    tabs,
    activeTab,
    activeTabId,
    settings,
    isLoading,
    updateSettings,
    updateTabContent,
    noteTabEdit,
    noteCaretMove,
    updateCursorPosition,
    openFile,
    saveFile,
    splitViewEnabled,
    rightPaneTabId,
  } = state;
  const explorer = useFileExplorer(settings.openedFolder, isLoading ? null : settings);
  const closing = useCloseQuestions({
    currentTabs: state.currentTabs,
    saveFile,
    saveFileQuietly: state.saveFileQuietly,
    closeTab: state.closeTab,
  });

  const [goToLineOpen, setGoToLineOpen] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [paletteOpen, setPaletteOpen] = useState(false);
  const [shortcutsOpen, setShortcutsOpen] = useState(false);
  const [recentFiles, setRecentFiles] = useState<string[]>([]);
  const [fileDragActive, setFileDragActive] = useState(false);
  // The single panel's editor, or the left pane's: the one Find and Replace act on.
  const findTarget = useRef<CodeEditor | null>(null);
  const editorArea = useRef<HTMLDivElement>(null);

  // A stored size or delay of zero or less counts as unset.
  const fontSize = effectiveFontSize(settings.fontSize);
  const editorSettings = { ...settings, fontSize };

  // Only the open dialog shows it; counting on every key press would walk the whole text.
  const maxLine = useMemo(
    () => (!goToLineOpen || !activeTab ? 1 : lineCount(currentTabText(activeTab))),
    // A caret move gives a new record but the same text: nothing to count again.
    [goToLineOpen, activeTab?.id, activeTab?.content],
  );

  const becomeFindTarget = (editor: CodeEditor) => {
    findTarget.current = editor;
    // A layout change disposes the editor before its successor reports; until then nothing is found.
    editor.onDidDispose(() => {
      if (findTarget.current === editor) findTarget.current = null;
    });
  };

  /** Typing goes into the text again: the editor shown (the left pane's in a split) takes the focus. */
  const focusEditor = () => findTarget.current?.focus();

  // After a dialog or the palette: back to the pane that had the focus, else to the editor shown.
  const focusBack: FocusReturn = (before) => {
    if (before instanceof HTMLElement && before.isConnected && editorArea.current?.contains(before)) before.focus();
    else if (findTarget.current) focusEditor();
    else restoreFocus(before);
  };

  const rightTab = rightPaneTabId === null ? null : (tabs.find((tab) => tab.id === rightPaneTabId) ?? null);

  useAutosave({
    mode: settings.autosave,
    delay: effectiveAutosaveDelay(settings.autosaveDelay),
    // Save leaves a read-only document alone; trying on would only repeat that it did.
    isDirty: (activeTab?.isDirty ?? false) && !activeTab?.isReadOnly,
    externallyModified: activeTab?.externallyModified ?? false,
    onSave: () => (activeTab ? saveFile(activeTab.id) : undefined),
    subscribeActivity: state.subscribeActivity,
  });

  useEffect(() => {
    void readRecentFiles().then(setRecentFiles);
  }, []);

  const title = windowTitle(activeTab);
  useEffect(() => {
    setWindowTitle(title).catch(() => {});
  }, [title]);

  // A closed tab's text and undo history go with it.
  useEffect(() => releaseClosedTabModels(tabs.map((tab) => tab.id)), [tabs]);

  const withActiveTab = (run: (tabId: string) => unknown) => () => {
    if (activeTab) void run(activeTab.id);
  };
  const openOrReport = async (path: string) => {
    try {
      await openFile(path);
    } catch (error) {
      toastManager.showError('Failed to open file', error);
    }
  };

  const actions: ShellActions = useStableCallbacks({
    newFile: () => void state.createNewTab(),
    openFile: () => void state.openFileFromDialog(),
    openFolder: async () => {
      const folder = await explorer.openFolder();
      if (folder) await updateSettings({ openedFolder: folder });
    },
    save: withActiveTab(saveFile),
    saveAs: withActiveTab(state.saveFileAs),
    close: withActiveTab(closing.requestCloseTab),
    find: () => {
      if (activeTab) findTarget.current?.trigger('keyboard', 'actions.find', null);
    },
    replace: () => {
      if (activeTab) findTarget.current?.trigger('keyboard', 'editor.action.startFindReplaceAction', null);
    },
    toggleComment: () => {
      if (activeTab) findTarget.current?.trigger('keyboard', 'editor.action.commentLine', null);
    },
    goToLine: () => setGoToLineOpen(true),
    commandPalette: () => setPaletteOpen(true),
    preferences: () => setSettingsOpen(true),
    keyboardShortcuts: () => setShortcutsOpen(true),
    toggleTheme: () => {
      const dark = settings.theme !== 'dark';
      void updateSettings({ theme: dark ? 'dark' : 'light', editorTheme: dark ? 'vs-dark' : 'vs-light' });
    },
    toggleWordWrap: () => void updateSettings({ wordWrap: !settings.wordWrap }),
    toggleReadOnly: withActiveTab(state.toggleReadOnly),
    toggleExplorer: explorer.toggleSidebar,
    toggleSplit: () => {
      if (splitViewEnabled) state.toggleSplitView();
      else if (activeTab) state.openInRightPane(activeTab.id);
    },
    openInRightPane: withActiveTab(state.openInRightPane),
    swapPanes: () => {
      const previousRight = state.swapPanes(activeTabId);
      if (previousRight) state.setActiveTabId(previousRight);
    },
    zoomIn: () => void updateSettings({ fontSize: Math.min(MAX_FONT_SIZE, fontSize + FONT_SIZE_STEP) }),
    zoomOut: () => void updateSettings({ fontSize: Math.max(MIN_FONT_SIZE, fontSize - FONT_SIZE_STEP) }),
    toggleMinimap: () => void updateSettings({ showMinimap: !settings.showMinimap }),
    copyPath: () => {
      const path = activeTab?.path;
      if (!path) return;
      navigator.clipboard.writeText(path).then(
        () => toastManager.showSuccess('File path copied to clipboard'),
        (error: unknown) => toastManager.showError('Failed to copy file path', error),
      );
    },
    changeLanguage: (languageId) => {
      if (activeTab) state.changeLanguage(activeTab.id, languageId);
    },
    openRecent: async (path) => {
      try {
        await openFile(path);
        setRecentFiles(await readRecentFiles());
        await rebuildRecentMenu();
      } catch (error) {
        toastManager.showError('Failed to open file', error);
      }
    },
  });
  const explorerActions = useStableCallbacks({
    openFile: openOrReport,
    close: () => {
      explorer.closeFolder();
      void updateSettings({ openedFolder: null });
    },
    rememberWidth: (width: number) => void updateSettings({ sidebarWidth: width }),
    chooseFolder: () => void explorer.openFolder(),
  });

  useGlobalShortcuts(actions, settings.keybindings);
  useMenuEvents(actions, recentFiles);
  useDroppedFiles(setFileDragActive, openOrReport);

  if (isLoading) return <div className="loading">Loading...</div>;

  const goToLine = (line: number) => {
    if (activeTab) updateCursorPosition(activeTab.id, line, 1);
  };
  const palette = paletteCommands(
    activeTab && {
      // Read when a tool runs, not at every render.
      get text() {
        return currentTabText(activeTab);
      },
      replaceText: (text) => updateTabContent(activeTab.id, text),
    },
  );

  return (
    <div className={`app ${settings.theme}`}>
      {!isMac && (
        <MenuBar
          onNew={actions.newFile}
          onOpen={actions.openFile}
          onOpenFolder={actions.openFolder}
          onSave={actions.save}
          onSaveAs={actions.saveAs}
          onClose={actions.close}
          onFind={actions.find}
          onReplace={actions.replace}
          onGoToLine={actions.goToLine}
          onToggleTheme={actions.toggleTheme}
          onToggleWordWrap={actions.toggleWordWrap}
          onToggleReadOnly={actions.toggleReadOnly}
          onOpenSettings={actions.preferences}
          onOpenKeybindings={actions.keyboardShortcuts}
          onToggleExplorer={actions.toggleExplorer}
          onToggleSplitView={actions.toggleSplit}
          onOpenInRightPane={actions.openInRightPane}
          onSwapPanes={actions.swapPanes}
          onChangeLanguage={actions.changeLanguage}
          onCopyPath={actions.copyPath}
          onOpenRecent={actions.openRecent}
          recentFiles={recentFiles}
          settings={settings}
          hasActiveTab={activeTab !== null}
          isReadOnly={activeTab?.isReadOnly ?? false}
          activeTabPath={activeTab?.path ?? null}
          splitViewEnabled={splitViewEnabled}
          hasRightPane={rightTab !== null}
        />
      )}
      <TabBar
        tabs={tabs}
        activeTabId={activeTabId}
        onTabClick={(tabId) => {
          state.setActiveTabId(tabId);
          focusEditor();
        }}
        onTabClose={(tabId) => {
          void closing.requestCloseTab(tabId);
          focusEditor();
        }}
        onNewTab={actions.newFile}
        onReorder={state.reorderTabs}
        onRename={state.renameFile}
      />
      <div className="app-main">
        <FileExplorer
          folderPath={explorer.openedFolder}
          onOpenFolder={explorerActions.chooseFolder}
          onFileSelect={explorerActions.openFile}
          onClose={explorerActions.close}
          collapsed={explorer.sidebarCollapsed}
          width={explorer.sidebarWidth}
          onWidthChange={explorer.updateSidebarWidth}
          onResizeEnd={explorerActions.rememberWidth}
        />
        <div className="app-content">
          {activeTab?.externallyModified && (
            <ExternalChangePrompt
              tabId={activeTab.id}
              fileName={activeTab.path === null ? 'Untitled' : fileName(activeTab.path)}
              onReload={() => state.reloadFileFromDisk(activeTab.id)}
              onIgnore={() => state.ignoreExternalChange(activeTab.id)}
            />
          )}
          {tabs.length === 0 ? (
            <WelcomeScreen
              onNewFile={actions.newFile}
              onOpenFile={actions.openFile}
              onOpenFolder={() => void explorer.openFolder()}
            />
          ) : (
            activeTab && (
              <div className="editor-wrapper" ref={editorArea}>
                {splitViewEnabled && rightPaneTabId !== null ? (
                  <SplitView
                    leftTab={activeTab}
                    rightTab={rightTab}
                    settings={editorSettings}
                    onLeftChange={() => noteTabEdit(activeTab.id)}
                    onLeftCursorChange={(line, column) => noteCaretMove(activeTab.id, line, column)}
                    onRightChange={() => noteTabEdit(rightPaneTabId)}
                    onRightCursorChange={(line, column) => noteCaretMove(rightPaneTabId, line, column)}
                    onLeftEditorReady={becomeFindTarget}
                  />
                ) : (
                  <TabEditor
                    tab={activeTab}
                    settings={editorSettings}
                    onChange={() => noteTabEdit(activeTab.id)}
                    onCursorChange={(line, column) => noteCaretMove(activeTab.id, line, column)}
                    onEditorReady={becomeFindTarget}
                  />
                )}
              </div>
            )
          )}
          {activeTab && (
            <ActiveStatusBar
              tab={activeTab}
              currentTabs={state.currentTabs}
              subscribeActivity={state.subscribeActivity}
              fontSize={fontSize}
              showMinimap={settings.showMinimap}
              onZoomIn={actions.zoomIn}
              onZoomOut={actions.zoomOut}
              onToggleMinimap={actions.toggleMinimap}
            />
          )}
        </div>
      </div>
      {/* Where the focus goes once a dialog or the palette closes. */}
      <FocusReturnContext value={focusBack}>
        <GoToLineDialog
          isOpen={goToLineOpen}
          onClose={() => setGoToLineOpen(false)}
          onGoToLine={goToLine}
          maxLine={maxLine}
        />
        <SettingsDialog
          isOpen={settingsOpen}
          onClose={() => setSettingsOpen(false)}
          settings={settings}
          onSave={(values) => void updateSettings(values)}
        />
        <KeybindingsDialog
          isOpen={shortcutsOpen}
          onClose={() => setShortcutsOpen(false)}
          keybindings={settings.keybindings}
          onSave={(keybindings) => void updateSettings({ keybindings })}
        />
        <CommandPalette isOpen={paletteOpen} onClose={() => setPaletteOpen(false)} commands={palette} />
        <SaveChangesDialog question={closing.question} onAnswer={closing.answer} />
      </FocusReturnContext>
      {fileDragActive && (
        <div className="drag-overlay">
          <div className="drag-overlay-content">
            <div className="drag-overlay-icon">📁</div>
            <div className="drag-overlay-text">Drop files to open</div>
          </div>
        </div>
      )}
      <ToastContainer />
    </div>
  );
}
