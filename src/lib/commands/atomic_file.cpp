#include "lib/commands/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <utility>

#include "lib/commands/canonical_path.hpp"
#include "lib/commands/os_error.hpp"

namespace host {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] explicit operator bool() const { return fd_ >= 0; }
  // Closes now, so that a failure of the close itself is seen; errno on failure.
  [[nodiscard]] int close() {
    const int fd = std::exchange(fd_, -1);
    return fd >= 0 && ::close(fd) != 0 ? errno : 0;
  }

 private:
  int fd_;
};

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

std::expected<void, std::string> write_in_place(const std::filesystem::path& path, std::string_view bytes) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!file) return std::unexpected(last_os_error());
  if (auto written = write_all(file.get(), bytes); !written) return written;
  if (const int error = file.close()) return std::unexpected(os_error(error));
  return {};
}

std::string random_suffix() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix(8, '\0');
  for (auto& c : suffix) c = kAlphabet[generator() % (sizeof kAlphabet - 1)];
  return suffix;
}

struct TempFile {
  std::filesystem::path path;
  FileDescriptor file;
};

// A new, empty, dot-named file (hidden from listings) beside `target`, or nothing when the folder
// will not take one.
std::optional<TempFile> create_temp_beside(const std::filesystem::path& target, mode_t mode) {
  const std::string prefix = "." + target.filename().native() + ".";
  for (int attempt = 0; attempt < 8; ++attempt) {
    auto candidate = target.parent_path() / (prefix + random_suffix() + ".tmp");
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return TempFile{std::move(candidate), FileDescriptor(fd)};
    if (errno != EEXIST) break;
  }
  return std::nullopt;
}

void sync_folder_of(const std::filesystem::path& target) {
  auto folder = target.parent_path();
  FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir) (void)::fsync(dir.get());  // durability of the rename only; the data is already safe
}

}  // namespace

std::expected<void, std::string> write_file_atomically(const std::filesystem::path& path,
                                                       std::string_view bytes) {
  std::filesystem::path target = path;
  struct stat facts {};
  const bool exists = ::lstat(path.c_str(), &facts) == 0;
  if (exists && S_ISLNK(facts.st_mode)) {
    auto resolved = canonical_path(path);
    // A dangling link: writing in place creates its target, as writing through it would.
    if (!resolved) return write_in_place(path, bytes);
    target = std::move(*resolved);
    if (::stat(target.c_str(), &facts) != 0) return write_in_place(path, bytes);
  }
  if (exists && !S_ISREG(facts.st_mode)) return write_in_place(target, bytes);

  // Renaming only needs the folder's permission; a file this process may not
  // write (or one on a read-only mount) stays refused as writing it in place
  // would refuse it. Asked without opening it, which watchers would see.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    return std::unexpected(last_os_error());
  }

  auto temp = create_temp_beside(target, exists ? 0600 : 0666);
  if (!temp) return write_in_place(target, bytes);

  auto fail = [&](std::string reason) -> std::expected<void, std::string> {
    (void)temp->file.close();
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
  if (const int error = temp->file.close()) return fail(os_error(error));
  if (::rename(temp->path.c_str(), target.c_str()) != 0) {
    // The folder took the new file but will not let it replace the old one
    // (a sticky folder, a file mounted on its own): the old file is still
    // whole, so do what an editor without this step would do.
    ::unlink(temp->path.c_str());
    return write_in_place(target, bytes);
  }
  sync_folder_of(target);
  return {};
}

}  // namespace host
