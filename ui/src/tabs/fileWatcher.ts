// Polls the modification times of the open files and reports the ones that became
// newer than the time the program last accepted for them.

import { host } from '../host/client';

export interface WatchEntry {
  path: string;
  /** The accepted time, whole seconds since 1970; only the program's own actions advance it. */
  lastModified: number;
  onChanged: () => void;
}

export class FileWatcher {
  watchedFiles = new Map<string, WatchEntry>();
  pollInterval = 2000;
  intervalId: ReturnType<typeof setInterval> | null = null;
  // A watch is stored only when its time arrives; a later watch or unwatch of the
  // same path in the meantime makes that late answer count for nothing.
  private pendingWatches = new Map<string, symbol>();
  // The program's own writes under way, by path (two tabs may save one path at once): a time read
  // meanwhile may be that write's, which the baseline takes up once the write is done.
  private ownWrites = new Map<string, number>();
  // Moves on when one of them begins or ends, so that a poll asked before can tell its answer
  // came from a file the program has written since.
  private ownWriteTurns = new Map<string, number>();

  watch(path: string, onChanged: () => void): void {
    const ticket = Symbol(path);
    this.pendingWatches.set(path, ticket);
    void this.getFileModTime(path).then((lastModified) => {
      if (this.pendingWatches.get(path) !== ticket) return;
      this.pendingWatches.delete(path);
      if (lastModified !== null) this.watchFrom(path, lastModified, onChanged);
    });
  }

  /**
   * Watches with a time already taken: one taken before the file was read, so that a change
   * written between that time and the watch is still reported.
   */
  watchFrom(path: string, lastModified: number, onChanged: () => void): void {
    this.pendingWatches.delete(path);
    try {
      this.watchedFiles.set(path, { path, lastModified, onChanged });
      if (this.intervalId === null) this.startPolling();
    } catch (error) {
      console.error('Failed to watch file:', path, error);
    }
  }

  unwatch(path: string): void {
    this.pendingWatches.delete(path);
    this.watchedFiles.delete(path);
    if (this.watchedFiles.size === 0) this.stopPolling();
  }

  unwatchAll(): void {
    this.pendingWatches.clear();
    this.watchedFiles.clear();
    this.stopPolling();
  }

  updateModTime(path: string, time: number): void {
    const entry = this.watchedFiles.get(path);
    if (entry) this.watchedFiles.set(path, { ...entry, lastModified: time });
  }

  /**
   * The program is about to write the path: no change is reported for it until the returned
   * function is called, once the baseline has taken up the write (or the write failed). A poll
   * answered in between would report the program's own write as another program's.
   */
  ownWrite(path: string): () => void {
    this.ownWrites.set(path, (this.ownWrites.get(path) ?? 0) + 1);
    this.nextOwnWriteTurn(path);
    let ended = false;
    return () => {
      if (ended) return;
      ended = true;
      const left = this.ownWrites.get(path)! - 1;
      if (left === 0) this.ownWrites.delete(path);
      else this.ownWrites.set(path, left);
      this.nextOwnWriteTurn(path);
    };
  }

  private nextOwnWriteTurn(path: string): void {
    this.ownWriteTurns.set(path, (this.ownWriteTurns.get(path) ?? 0) + 1);
  }

  private ownWriteTurn(path: string): number {
    return this.ownWriteTurns.get(path) ?? 0;
  }

  /** The file's time, or null when it cannot be had. Never fails. */
  async getFileModTime(path: string): Promise<number | null> {
    const metadata = await host.getFileMetadata(path);
    if (metadata.ok) return metadata.value.modified;
    console.error('Failed to get file metadata:', metadata.error);
    return null;
  }

  startPolling(): void {
    this.intervalId = setInterval(() => void this.checkAllFiles(), this.pollInterval);
  }

  stopPolling(): void {
    if (this.intervalId !== null) clearInterval(this.intervalId);
    this.intervalId = null;
  }

  async checkAllFiles(): Promise<void> {
    const paths = [...this.watchedFiles.keys()];
    if (paths.length === 0) return;
    const turns = new Map(paths.map((path) => [path, this.ownWriteTurn(path)]));
    const answered = await host.getFilesMetadata(paths);
    if (!answered.ok) {
      console.warn('Batch metadata check failed, falling back to individual checks:', answered.error);
      await this.checkOneByOne(paths);
      return;
    }
    for (const { path, modified } of answered.value) this.reportIfNewer(path, modified, turns.get(path) ?? -1);
  }

  private async checkOneByOne(paths: string[]): Promise<void> {
    for (const path of paths) {
      try {
        const turn = this.ownWriteTurn(path);
        const modified = await this.getFileModTime(path);
        if (modified !== null) this.reportIfNewer(path, modified, turn);
      } catch (error) {
        console.warn('Error checking file:', path, error);
      }
    }
  }

  /** `turn`: the path's own-write turn when its time was asked for. */
  private reportIfNewer(path: string, modified: number, turn: number): void {
    const entry = this.watchedFiles.get(path);
    if (!entry || modified <= entry.lastModified) return;
    // The program's own write, or one that began or ended since the time was asked for: the write's
    // end takes up its time, and the next poll sees whatever another program did.
    if (this.ownWrites.has(path) || this.ownWriteTurn(path) !== turn) return;
    console.log('File changed externally:', path);
    entry.onChanged();
  }
}

export const fileWatcher = new FileWatcher();
