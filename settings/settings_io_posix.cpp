// settings_io_posix.cpp - the settings files' file system on POSIX systems.
#include "settings_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "settings_file.h"

namespace settings {
namespace {

// Closes a descriptor when the scope ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // fd_ is cleared before the close, so the destructor does not close the same number again, even
  // when this close fails.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// errno is overwritten by later failures, so callers take the reason before any other system call,
// including those in destructors.
std::string Reason() { return std::strerror(errno); }

}  // namespace

namespace io {

ReadStatus ReadContents(const std::string& path, std::size_t limit, std::string& contents,
                    std::string& reason) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    reason = Reason();
    return ReadStatus::Failed;
  }
  contents.clear();
  char chunk[4096];
  // The last chunk may overshoot and is cut after the loop: with a limit of 1048576, 256 full
  // chunks reach the limit, one more makes 1052672 and the cut leaves 1048577.
  while (contents.size() <= limit) {
    const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      reason = Reason();
      return ReadStatus::Failed;
    }
    if (got == 0) break;
    contents.append(chunk, static_cast<std::size_t>(got));
  }
  if (contents.size() > limit + 1) contents.resize(limit + 1);
  return ReadStatus::Read;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool MakeFolders(const std::string& folder, std::string& reason) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    reason = std::strerror(ENOTDIR);
    return false;
  }
  const std::string parent = FolderOf(folder);
  // Parents are made first; the recursion stops at a folder that exists or is its own parent, as
  // "/" and "." are.
  if (parent != folder && !MakeFolders(parent, reason)) return false;
  // EEXIST counts as made: another process may have come first, or "a/b/" names the "a/b" that the
  // recursion has just made.
  if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
  reason = Reason();
  return false;
}

bool ReplaceContents(const std::string& path, std::string_view bytes, std::string& reason) {
  std::string temporary = path + ".XXXXXX";
  // mkostemp makes the file 0600, which suits a player's own settings.
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.Get() < 0) {
    reason = Reason();
    return false;
  }
  bool keep = false;
  // Set up only once the file exists. Both members are references, so the destructor sees the name
  // mkostemp filled in and the final state of keep.
  struct RemoveUnlessKept {
    const std::string& path;
    const bool& keep;
    ~RemoveUnlessKept() {
      if (!keep) ::unlink(path.c_str());
    }
  } removeUnlessKept{temporary, keep};

  while (!bytes.empty()) {
    const ssize_t written = ::write(file.Get(), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      reason = Reason();
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  // The data must reach the disk before the rename, or a crash could leave path naming an
  // incomplete file. The || stops at the first failure, so errno belongs to that call.
  if (::fsync(file.Get()) != 0 || !file.Close() ||
      ::rename(temporary.c_str(), path.c_str()) != 0) {
    reason = Reason();
    return false;
  }
  keep = true;
  return true;
}

}  // namespace io

// Only builds the name; SaveSettings makes the folder when it writes there. An empty variable
// fails the '/' test like a relative one.
std::string UserConfigFolder(std::string_view app) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/" + std::string(app);
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/" + std::string(app);
  return "";
}

}  // namespace settings
