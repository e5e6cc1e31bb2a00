// vx_bestscore.cpp - reading "bs.vxt", replacing it atomically, and saving under a lock.
//
// This file needs nothing of the platform but VxIoError and the file operations of vx_files.h,
// so the fuzz target can compile it without SDL.
#include "vx_bestscore.h"

#include <string>

#include "vx_files.h"
#include "vx_io_error.h"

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

// The blanks before the number and the number itself (at most 32 bytes) from the start of
// `file`: only these are read, not the rest of the file.
std::string ReadToken(vxfiles::InputFile& file, std::string_view name) {
  std::string kept;
  char chunk[4096];
  bool complete = false;
  while (!complete) {
    const std::ptrdiff_t got = file.Read(chunk, sizeof chunk);
    if (got < 0) throw VxIoError("Disk read error", name);
    if (got == 0) break;
    for (std::ptrdiff_t i = 0; i < got && !complete; ++i) {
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
  vxfiles::InputFile file{std::string(name)};
  if (file.GetState() == vxfiles::InputFile::State::Missing) return 0;  // made at the first beaten score
  if (file.GetState() != vxfiles::InputFile::State::Open) throw VxIoError("File access denied", name);
  const std::string token = ReadToken(file, name);
  if (!file.Close()) throw VxIoError("Disk read error", name);
  return ParseBestScore(token, name);
}

void WriteBestScore(std::uint32_t value, std::string_view name) {
  // A reader sees the old number or the new, never a part (vx_files.h).
  if (!vxfiles::ReplaceWholeFile(std::string(name), std::to_string(value))) {
    throw VxIoError("Disk write error", name);
  }
}

// Keeping the higher score when two copies save at once
// -----------------------------------------------------
// Each copy of the game read the best score when it started, so comparing with that alone lets
// whichever copy saves last win, even with a lower score. A save therefore takes an exclusive
// lock on the file (vx_files.h: flock on the file itself, or a named mutex on Windows), reads
// the number the file holds at that moment and writes only a score that beats it. Where the lock
// needed a missing file created empty (an empty file reads as 0, as a missing one does), a save
// that fails or writes nothing removes it again.
std::uint32_t SaveBestScore(std::uint32_t value, std::string_view name) {
  const std::string path(name);
  vxfiles::FileLock lock(path);
  if (!lock.Held()) throw VxIoError("Disk write error", name);
  bool saved = false;
  struct RemoveCreatedUnlessSaved {
    vxfiles::FileLock& lock;
    const bool& saved;
    ~RemoveCreatedUnlessSaved() {
      if (!saved) lock.RemoveCreated();
    }
  } removeCreatedUnlessSaved{lock, saved};

  std::uint32_t kept = 0;
  {
    vxfiles::InputFile file(path);
    if (file.GetState() == vxfiles::InputFile::State::Refused) throw VxIoError("Disk write error", name);
    if (file.GetState() == vxfiles::InputFile::State::Open) kept = ParseBestScore(ReadToken(file, name), name);
  }
  if (value <= kept) return kept;  // a file made here for the lock goes again
  WriteBestScore(value, name);
  saved = true;
  return value;
}
