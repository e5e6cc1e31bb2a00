// vx_bestscore.cpp - reading "bs.vxt", replacing it atomically, and saving under a lock.
//
// This file needs nothing of the platform but VxIoError, so the fuzz target can compile it alone.
#include "vx_bestscore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "vx_system.h"

namespace {

constexpr std::size_t MaxTokenBytes = 32;

bool IsBlank(unsigned char byte) { return byte <= 32; }

int DigitValue(unsigned char c, unsigned base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The token as a signed 64-bit integer, returned as its two's-complement bit pattern. Decimal
// magnitudes must fit the signed range (-9223372036854775808 .. 9223372036854775807);
// hexadecimal ones may use all 64 bits, "$FFFFFFFFFFFFFFFF" being -1, as the integer conversion
// the game was built on read them.
std::uint64_t ToInt64(std::string_view token, std::string_view name) {
  const auto invalid = [&] { return VxIoError("Invalid numeric format", name); };
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) {
    negative = token[i] == '-';
    ++i;
  }
  unsigned base = 10;
  if (token.substr(i, 1) == "$" || token.substr(i, 1) == "x" || token.substr(i, 1) == "X") {
    base = 16;
    i += 1;
  } else if (token.substr(i, 2) == "0x" || token.substr(i, 2) == "0X") {
    base = 16;
    i += 2;
  }
  if (i == token.size()) throw invalid();
  const std::uint64_t limit = base == 16 ? ~std::uint64_t{0} : (negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1);
  std::uint64_t magnitude = 0;
  for (; i < token.size(); ++i) {
    const int digit = DigitValue(static_cast<unsigned char>(token[i]), base);
    if (digit < 0) throw invalid();
    if (magnitude > (limit - static_cast<unsigned>(digit)) / base) throw invalid();
    magnitude = magnitude * base + static_cast<unsigned>(digit);
  }
  return negative ? 0 - magnitude : magnitude;
}

// Closes a descriptor when the scope ends, unless it was closed (and checked) already.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  bool Close() {  // false when close reports a failure (a write that never reached the disk)
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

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

// The blanks before the number and the number itself (at most 32 bytes) from the current
// position of `fd`: only these are read, not the rest of the file.
std::string ReadToken(int fd, std::string_view name) {
  std::string kept;
  char chunk[4096];
  bool complete = false;
  while (!complete) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw VxIoError("Disk read error", name);
    }
    if (got == 0) break;
    for (ssize_t i = 0; i < got && !complete; ++i) {
      const auto byte = static_cast<unsigned char>(chunk[i]);
      if (IsBlank(byte)) {
        complete = !kept.empty();
        continue;
      }
      kept.push_back(static_cast<char>(byte));
      complete = kept.size() == MaxTokenBytes;
    }
  }
  return kept;
}

}  // namespace

std::uint32_t ParseBestScore(std::string_view contents, std::string_view name) {
  std::size_t start = 0;
  while (start < contents.size() && IsBlank(static_cast<unsigned char>(contents[start]))) ++start;
  if (start == contents.size()) return 0;  // nothing but blanks: no best score yet
  std::size_t end = start;
  while (end < contents.size() && end - start < MaxTokenBytes &&
         !IsBlank(static_cast<unsigned char>(contents[end]))) {
    ++end;
  }
  return static_cast<std::uint32_t>(ToInt64(contents.substr(start, end - start), name));
}

std::uint32_t ReadBestScore(std::string_view name) {
  const std::string path(name);
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    if (errno == ENOENT) return 0;  // no file yet: it is made at the first beaten score
    throw VxIoError("File access denied", name);
  }
  const std::string token = ReadToken(file.Get(), name);
  if (!file.Close()) throw VxIoError("Disk read error", name);
  return ParseBestScore(token, name);
}

void WriteBestScore(std::uint32_t value, std::string_view name) {
  const std::string path(name);
  const std::string folder = FolderOf(path);
  const auto failed = [&] { return VxIoError("Disk write error", name); };

  // The temporary file sits beside the target, so the rename below stays within one file system
  // and replaces the old file in one step: a reader sees the old number or the new, never a part.
  std::string temporary = path + ".XXXXXX";
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.Get() < 0) throw failed();
  // From here on a failure removes the temporary file before it is reported.
  bool keep = false;
  struct RemoveUnlessKept {
    const std::string& path;
    const bool& keep;
    ~RemoveUnlessKept() {
      if (!keep) ::unlink(path.c_str());
    }
  } removeUnlessKept{temporary, keep};

  // mkstemp makes the file readable by its owner only; the best score keeps the permissions of
  // the file it replaces, or those of a plainly created file.
  struct stat old {};
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
  if (::fchmod(file.Get(), mode) != 0) throw failed();

  const std::string digits = std::to_string(value);
  if (!WriteAll(file.Get(), digits)) throw failed();
  if (::fsync(file.Get()) != 0) throw failed();
  if (!file.Close()) throw failed();
  if (::rename(temporary.c_str(), path.c_str()) != 0) throw failed();
  keep = true;

  // The rename itself is made durable by syncing the folder. Some file systems cannot sync a
  // folder (EINVAL); the new file is in place all the same, so only a real failure is reported.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0) throw failed();
  if (::fsync(dir.Get()) != 0 && errno != EINVAL) throw failed();
}

// Keeping the higher score when two copies save at once
// -----------------------------------------------------
// Each copy of the game read the best score when it started, so comparing with that alone lets
// whichever copy saves last win, even with a lower score. A save therefore takes an exclusive
// advisory lock, reads the number the file holds at that moment and writes only a score that
// beats it.
//
// The lock is flock on "bs.vxt" itself. flock belongs to the open file, so the reads and writes
// of the same process never drop it (a POSIX record lock goes at the first close of any
// descriptor of the file) and two threads exclude each other as two processes do. A lock file
// beside it would work as well but would stay in the player's folder for good. Locking the score
// file has one catch: a save replaces the file by renaming a new one over it, so a copy that
// waited for the lock may hold the lock of a file that is no longer "bs.vxt". After the lock is
// granted, the open file is compared with what the name now stands for (device and inode), and
// on a difference the copy lets go and starts again on the new file. A missing file is created
// empty to have something to lock (an empty file reads as 0, as a missing one does), and removed
// again should the save fail.
namespace {

struct LockedScoreFile {
  Descriptor file;
  bool created;
};

LockedScoreFile LockScoreFile(const std::string& path, std::string_view name) {
  const auto failed = [&] { return VxIoError("Disk write error", name); };
  for (;;) {
    bool created = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode());
      if (fd < 0 && errno == EEXIST) continue;  // another copy made it first: lock that one
      created = fd >= 0;
    }
    if (fd < 0) throw failed();
    LockedScoreFile locked{Descriptor(fd), created};
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno != EINTR) throw failed();
    }
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0) throw failed();
    if (::stat(path.c_str(), &named) != 0) {
      if (errno == ENOENT) continue;  // removed by a copy whose save failed
      throw failed();
    }
    if (held.st_dev == named.st_dev && held.st_ino == named.st_ino) return locked;
  }
}

}  // namespace

std::uint32_t SaveBestScore(std::uint32_t value, std::string_view name) {
  const std::string path(name);
  LockedScoreFile locked = LockScoreFile(path, name);
  bool saved = false;
  struct RemoveCreatedUnlessSaved {
    const std::string& path;
    const LockedScoreFile& locked;
    const bool& saved;
    ~RemoveCreatedUnlessSaved() {
      if (locked.created && !saved) ::unlink(path.c_str());  // still ours: the lock is held
    }
  } removeCreatedUnlessSaved{path, locked, saved};

  const std::uint32_t kept = ParseBestScore(ReadToken(locked.file.Get(), name), name);
  if (value <= kept) return kept;  // a file made here for the lock goes again
  WriteBestScore(value, name);
  saved = true;
  return value;
}
