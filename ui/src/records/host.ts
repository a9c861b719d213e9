// The records the host answers with.

/** One document to reopen at start-up, as the host stores it. */
export interface SessionFile {
  path: string;
  cursor_line: number;
  cursor_column: number;
  scroll_top: number;
  scroll_left: number;
  is_untitled: boolean;
}

/** One entry of a directory listing. */
export interface FileEntry {
  name: string;
  path: string;
  is_directory: boolean;
  size: number | null;
  modified: number | null;
}

/** The answer of `read_file_content`: the decoded text and the file's length in bytes. */
export interface FileContent {
  content: string;
  size: number;
}

/** File times are whole seconds since 1970-01-01 UTC. */
export interface FileMetadata {
  modified: number;
}

export interface PathMetadata {
  path: string;
  modified: number;
}
