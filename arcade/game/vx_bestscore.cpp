// vx_bestscore.cpp - reading and atomically replacing "bs.vxt".
//
// This file needs nothing of the platform but VxIoError, so the fuzz target can compile it alone.
#include "vx_bestscore.h"

#include <fcntl.h>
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
  // Only the blanks before the number and the number itself (at most 32 bytes) are needed; the
  // rest of the file is not read.
  std::string kept;
  char chunk[4096];
  bool complete = false;
  while (!complete) {
    const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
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
  if (!file.Close()) throw VxIoError("Disk read error", name);
  return ParseBestScore(kept, name);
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
