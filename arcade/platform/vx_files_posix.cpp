// vx_files_posix.cpp - the POSIX side of vx_files.h: descriptors, mkostemp and rename, flock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "vx_files.h"

namespace {

// Closes a descriptor when the scope ends, unless it was closed (and checked) already.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  bool Close() { return ::close(Release()) == 0; }  // false: a write that never reached the disk

 private:
  int fd_;
};

// The folder part of a file name: "." for a bare name.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The permission bits a new file gets from a plain create: 0666 less the process's umask. The
// umask can only be read by setting it, so it is set and put straight back.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

namespace vxfiles {

InputFile::InputFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  handle_ = fd;
  state_ = fd >= 0 ? State::Open : errno == ENOENT ? State::Missing : State::Refused;
}

InputFile::~InputFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

std::ptrdiff_t InputFile::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(handle_), buffer, size);
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

bool InputFile::Close() {
  const int fd = static_cast<int>(handle_);
  handle_ = -1;
  return ::close(fd) == 0;
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes) {
  const std::string folder = FolderOf(path);
  // The temporary file sits beside the target, so the rename below stays within one file system
  // and replaces the old file in one step.
  std::string temporary = path + ".XXXXXX";
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.Get() < 0) return false;
  // From here on a failure removes the temporary file before it is reported.
  bool keep = false;
  struct RemoveUnlessKept {
    const std::string& path;
    const bool& keep;
    ~RemoveUnlessKept() {
      if (!keep) ::unlink(path.c_str());
    }
  } removeUnlessKept{temporary, keep};

  // mkstemp makes the file readable by its owner only; the new file keeps the permissions of
  // the file it replaces, or those of a plainly created file.
  struct stat old {};
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
  if (::fchmod(file.Get(), mode) != 0) return false;

  if (!WriteAll(file.Get(), bytes)) return false;
  if (::fsync(file.Get()) != 0) return false;
  if (!file.Close()) return false;
  if (::rename(temporary.c_str(), path.c_str()) != 0) return false;
  keep = true;

  // The rename itself is made durable by syncing the folder. Some file systems cannot sync a
  // folder (EINVAL); the new file is in place all the same, so only a real failure is reported.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0) return false;
  return ::fsync(dir.Get()) == 0 || errno == EINVAL;
}

// The lock is flock on the file itself. flock belongs to the open file, so the reads and writes
// of the same process never drop it (a POSIX record lock goes at the first close of any
// descriptor of the file) and two threads exclude each other as two processes do. A lock file
// beside it would work as well but would stay in the player's folder for good. Locking the file
// itself has one catch: a writer replaces it by renaming a new one over it, so a copy that waited
// for the lock may hold the lock of a file that no longer has the name. After the lock is
// granted, the open file is compared with what the name now stands for (device and inode), and
// on a difference the copy lets go and starts again on the new file.
FileLock::FileLock(const std::string& path) : path_(path) {
  for (;;) {
    bool created = false;
    int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (opened < 0 && errno == ENOENT) {
      opened = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode());
      if (opened < 0 && errno == EEXIST) continue;  // another copy made it first: lock that one
      created = opened >= 0;
    }
    if (opened < 0) return;
    Descriptor fd(opened);
    while (::flock(fd.Get(), LOCK_EX) != 0) {
      if (errno != EINTR) return;
    }
    struct stat held {}, named {};
    if (::fstat(fd.Get(), &held) != 0) return;
    if (::stat(path.c_str(), &named) != 0) {
      if (errno == ENOENT) continue;  // removed by a copy whose save failed
      return;
    }
    if (held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      handle_ = fd.Release();
      held_ = true;
      created_ = created;
      return;
    }
  }
}

FileLock::~FileLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));  // lets go of the lock
}

void FileLock::RemoveCreated() {
  if (held_ && created_) ::unlink(path_.c_str());  // still ours: the lock is held
  created_ = false;
}

}  // namespace vxfiles
