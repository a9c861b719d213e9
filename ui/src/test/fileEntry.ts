import { fileName } from '../common/paths';
import type { FileEntry } from '../records/host';

/** A listing entry named after the last part of its path; files have size 10. */
export function fileEntry(path: string, isDirectory = false): FileEntry {
  return { name: fileName(path), path, is_directory: isDirectory, size: isDirectory ? null : 10, modified: 1700000000 };
}
