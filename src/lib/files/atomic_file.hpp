#pragma once
// Replacing a file's contents so that a failure cannot leave it half written.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// Whether a write may fall back to changing the file in place.
enum class InPlace {
  // Only where the folder will not take the new file, or will not let it
  // replace the old one, for lack of permission (or the file is mounted on
  // its own) while the file itself may be written.
  when_folder_refuses,
  // Never: the write fails instead.
  never,
};

// Writes `bytes` to a new file in the folder of `path`, flushes it to disk and
// renames it over `path`, so readers see either the old contents or the new.
// A link at `path` keeps pointing at its target, which is what gets replaced;
// an existing file keeps its permission bits (and, where allowed, its owner).
// Anything but a regular file (a named pipe, a socket, a device) is refused
// without being opened, so a write never waits for a reader.
// Written in place, the new length is reserved before the first byte changes,
// so a full disk is refused while the old contents are still whole.
// Fails with the operating system's reason ("... (os error N)") and then
// leaves the old file as it was and no new file behind. A write that succeeds
// removes the temporary files that killed writes of `path` left behind.
// Worker threads.
[[nodiscard]] std::expected<void, std::string> write_file_atomically(const std::filesystem::path& path,
                                                                     std::string_view bytes,
                                                                     InPlace in_place = InPlace::when_folder_refuses);

}  // namespace host
