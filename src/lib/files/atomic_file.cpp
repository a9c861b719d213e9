#include "lib/files/atomic_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <random>
#include <utility>

#include "framework/unique_fd.hpp"
#include "lib/files/canonical_path.hpp"
#include "lib/files/os_error.hpp"

namespace host {

namespace {

// Temporary names: "." + the target's name + "." + kSuffixLength letters or
// digits + ".tmp". The target's part is cut short where the whole would not
// fit in a file name.
constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 8;
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kStemLimit = NAME_MAX - 2 - kSuffixLength - kTemporaryEnd.size();

std::string_view temporary_stem(std::string_view target_name) { return target_name.substr(0, kStemLimit); }

bool is_temporary_name_for(std::string_view name, std::string_view target_name) {
  const std::string_view stem = temporary_stem(target_name);
  if (name.size() != 2 + stem.size() + kSuffixLength + kTemporaryEnd.size()) return false;
  if (name[0] != '.' || name.substr(1, stem.size()) != stem || name[1 + stem.size()] != '.') return false;
  const std::string_view suffix = name.substr(2 + stem.size(), kSuffixLength);
  return std::ranges::all_of(suffix, [](char c) { return kAlphabet.find(c) != std::string_view::npos; }) &&
         name.ends_with(kTemporaryEnd);
}

std::string random_suffix() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::string suffix(kSuffixLength, '\0');
  for (auto& c : suffix) c = kAlphabet[generator() % kAlphabet.size()];
  return suffix;
}

std::expected<void, std::string> write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(last_os_error());
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// Changes an existing, writable regular file where it stands. Room for the
// new text is reserved first: when the disk cannot hold it the write is
// refused with the old contents untouched.
std::expected<void, std::string> write_in_place(const std::filesystem::path& target, std::string_view bytes) {
  // Not blocking, should the path have become a named pipe since it was looked
  // at. For reading too where allowed: where the file system cannot reserve
  // room itself, the reservation reads what it must not overwrite.
  framework::UniqueFd file(::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  if (!file && errno == EACCES) file = framework::UniqueFd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file) return std::unexpected(last_os_error());
  struct stat facts {};
  if (::fstat(file.get(), &facts) != 0) return std::unexpected(last_os_error());
  if (!S_ISREG(facts.st_mode)) return std::unexpected(not_a_regular_file(facts.st_mode));
  const auto new_size = static_cast<off_t>(bytes.size());
  if (new_size > 0) {
    if (const int error = ::posix_fallocate(file.get(), 0, new_size); error != 0) {
      // A reservation that failed part of the way may have lengthened the file.
      (void)::ftruncate(file.get(), facts.st_size);
      return std::unexpected(os_error(error));
    }
  }
  if (auto written = write_all(file.get(), bytes); !written) return written;
  if (::ftruncate(file.get(), new_size) != 0) return std::unexpected(last_os_error());
  if (const int error = file.close()) return std::unexpected(os_error(error));
  return {};
}

struct TempFile {
  std::filesystem::path path;
  framework::UniqueFd file;  // holds the file's lock until the write is over
};

// A new, empty, dot-named file (hidden from listings) beside `target`, locked
// so that no other write takes it for a leftover; or the reason the folder
// will not take one.
std::expected<TempFile, int> create_temp_beside(const std::filesystem::path& target, mode_t mode) {
  const std::string prefix = "." + std::string(temporary_stem(target.filename().native())) + ".";
  for (int attempt = 0; attempt < 8; ++attempt) {
    auto candidate = target.parent_path() / (prefix + random_suffix() + std::string(kTemporaryEnd));
    framework::UniqueFd file(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!file) {
      if (errno == EEXIST) continue;
      return std::unexpected(errno);
    }
    // Another write clearing leftovers may have seen the new name before the
    // lock was taken: it holds the file and removes it, or has removed it
    // already. Then take another name. A file system without locks gives
    // none, and the file is used unlocked.
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) continue;
    } else if (struct stat facts {}; ::fstat(file.get(), &facts) != 0 || facts.st_nlink == 0) {
      continue;
    }
    return TempFile{std::move(candidate), std::move(file)};
  }
  return std::unexpected(EEXIST);
}

struct CloseDirectory {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// Removes the temporary files of `target` that writes killed part of the way
// left behind. One that a live write holds is locked, and stays.
void remove_leftovers(const std::filesystem::path& target) {
  const auto folder = target.parent_path();
  std::unique_ptr<DIR, CloseDirectory> dir(::opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return;
  const std::string target_name = target.filename().native();
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (!is_temporary_name_for(name, target_name)) continue;
    framework::UniqueFd file(::openat(::dirfd(dir.get()), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (!file || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a write in progress
    // Only the file that was locked: the name may have been taken again meanwhile.
    struct stat named {};
    if (::fstatat(::dirfd(dir.get()), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      (void)::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
    }
  }
}

void sync_folder_of(const std::filesystem::path& target) {
  auto folder = target.parent_path();
  framework::UniqueFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir) (void)::fsync(dir.get());  // durability of the rename only; the data is already safe
}

// The missing file a dangling link leads to, through any further links: the
// write creates it, as writing through the link would.
std::expected<std::filesystem::path, int> missing_link_target(std::filesystem::path link) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    auto next = std::filesystem::read_symlink(link, error);
    if (error) return std::unexpected(error.value());
    if (next.is_relative()) next = link.parent_path() / next;
    struct stat facts {};
    if (::lstat(next.c_str(), &facts) != 0) return next;
    if (!S_ISLNK(facts.st_mode)) return std::unexpected(EEXIST);  // it appeared meanwhile
    link = std::move(next);
  }
  return std::unexpected(ELOOP);
}

// The folder will not take a new file, or let it replace the old one, though
// the file itself may be written.
bool folder_refuses(int error) { return error == EACCES || error == EPERM; }

}  // namespace

std::expected<void, std::string> write_file_atomically(const std::filesystem::path& path,
                                                       std::string_view bytes, InPlace in_place) {
  std::filesystem::path target = path;
  struct stat facts {};
  bool exists = ::lstat(path.c_str(), &facts) == 0;
  if (exists && S_ISLNK(facts.st_mode)) {
    auto resolved = canonical_path(path);
    if (!resolved && resolved.error() == ENOENT) resolved = missing_link_target(path);
    if (!resolved) return std::unexpected(os_error(resolved.error()));
    target = std::move(*resolved);
    exists = ::stat(target.c_str(), &facts) == 0;
  }
  if (exists && S_ISDIR(facts.st_mode)) return std::unexpected(os_error(EISDIR));
  if (exists && !S_ISREG(facts.st_mode)) return std::unexpected(not_a_regular_file(facts.st_mode));

  // Renaming only needs the folder's permission; a file this process may not
  // write (or one on a read-only mount) stays refused as writing it in place
  // would refuse it. Asked without opening it, which watchers would see.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    return std::unexpected(last_os_error());
  }
  const bool may_write_in_place = exists && in_place == InPlace::when_folder_refuses;
  auto finish_in_place = [&]() -> std::expected<void, std::string> {
    auto written = write_in_place(target, bytes);
    if (written) remove_leftovers(target);
    return written;
  };

  // A full disk (no inode, no block, no quota) or any other failure to make
  // the new file refuses the write: the old file is never cut short to make room.
  auto temp = create_temp_beside(target, exists ? 0600 : 0666);
  if (!temp) {
    if (may_write_in_place && folder_refuses(temp.error())) return finish_in_place();
    return std::unexpected(os_error(temp.error()));
  }

  auto fail = [&](std::string reason) -> std::expected<void, std::string> {
    ::unlink(temp->path.c_str());
    return std::unexpected(std::move(reason));
  };
  if (exists) {
    // Owner first: changing it clears set-id bits that the mode then restores.
    (void)::fchown(temp->file.get(), facts.st_uid, facts.st_gid);
    if (::fchmod(temp->file.get(), facts.st_mode & 07777) != 0) return fail(last_os_error());
  }
  if (auto written = write_all(temp->file.get(), bytes); !written) return fail(written.error());
  if (::fsync(temp->file.get()) != 0) return fail(last_os_error());
  if (::rename(temp->path.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp->path.c_str());
    // The folder took the new file but will not let it replace the old one
    // (a sticky folder, a file mounted on its own): the old file is still
    // whole, and is changed where it stands.
    if (may_write_in_place && (folder_refuses(error) || error == EBUSY)) return finish_in_place();
    return std::unexpected(os_error(error));
  }
  // The lock is let go only once the name is gone.
  (void)temp->file.close();
  sync_folder_of(target);
  remove_leftovers(target);
  return {};
}

}  // namespace host
