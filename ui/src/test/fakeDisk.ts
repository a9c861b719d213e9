// A fake host whose document commands work on an in-memory disk, answering as the
// real commands do: values, or plain error strings.

import { installFakeHost, type FakeHost } from '../framework/testing';
import type { SessionFile } from '../records/host';
import { DEFAULT_SETTINGS, type EditorSettings } from '../records/settings';

export interface FakeFile {
  content: string;
  modified: number;
  /** Bytes on disk; defaults to the text's length. */
  size?: number;
}

const MISSING = 'No such file or directory (os error 2)';
const MAX_FILE_SIZE = 10 * 1024 * 1024;

export interface FakeDisk {
  host: FakeHost;
  files: Map<string, FakeFile>;
  /** Paths handed to `add_recent_file`, most recent first. */
  recent: string[];
  calls(cmd: string): Record<string, unknown>[];
}

export interface FakeDiskOptions {
  /** Keys of the stored record; the others are the host's defaults. */
  settings?: Partial<EditorSettings> | (() => never);
  session?: Partial<SessionFile>[];
  dialogPath?: string | null;
}

export function installFakeDisk(initial: Record<string, FakeFile> = {}, options: FakeDiskOptions = {}): FakeDisk {
  const files = new Map(Object.entries(initial));
  const recent: string[] = [];
  const stat = (path: string) => {
    const file = files.get(path);
    // The host's path guard refuses a path it cannot resolve before anything else.
    if (!file) throw `Invalid file path: ${MISSING}`;
    return file;
  };
  const host = installFakeHost({
    read_file_content: ({ path }) => {
      const file = stat(path as string);
      const size = file.size ?? file.content.length;
      if (size > MAX_FILE_SIZE)
        throw `File too large (${(size / 1024 / 1024).toFixed(1)} MB). Maximum supported size is 10 MB`;
      return { content: file.content, size };
    },
    write_file_content: ({ path, content }) => {
      const old = files.get(path as string);
      files.set(path as string, { content: content as string, modified: (old?.modified ?? 0) + 1 });
      return null;
    },
    rename_file: ({ oldPath, newPath }) => {
      const file = files.get(oldPath as string);
      if (!file) throw MISSING;
      files.delete(oldPath as string);
      files.set(newPath as string, file);
      return null;
    },
    get_file_metadata: ({ path }) => ({ modified: stat(path as string).modified }),
    get_files_metadata: ({ paths }) =>
      (paths as string[]).filter((p) => files.has(p)).map((p) => ({ path: p, modified: files.get(p)!.modified })),
    add_recent_file: ({ path }) => {
      recent.unshift(path as string);
      return null;
    },
    get_recent_files: () => [...recent],
    read_settings: () => {
      if (typeof options.settings === 'function') options.settings();
      return { ...DEFAULT_SETTINGS, ...(options.settings ?? {}) };
    },
    write_settings: () => null,
    get_last_session: () => options.session ?? [],
    save_session: () => null,
    open_file_dialog: () => options.dialogPath ?? null,
    save_file_dialog: () => options.dialogPath ?? null,
  });
  return {
    host,
    files,
    recent,
    calls: (cmd) => host.calls.filter((call) => call.cmd === cmd).map((call) => call.args),
  };
}
