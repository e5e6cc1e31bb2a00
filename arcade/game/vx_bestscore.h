// vx_bestscore.h - the best-score file "bs.vxt" (part of the vx_game unit).
//
// One decimal number as text: read once at load, rewritten when a finished game beats it. A
// missing file reads as 0 (the file is made at the first beaten score); any other failure, a
// garbled number included, throws VxIoError, which ends the program with "Application Error".
//
// Index
//   1. ParseBestScore  - the reading rules, on the file's bytes (fuzzed)
//   2. ReadBestScore   - open and read a file by name
//   3. WriteBestScore  - replace the file atomically
//   4. SaveBestScore   - keep the higher of a new score and the file's, under a lock
#pragma once

#include <cstdint>
#include <string_view>

// -- 1. ParseBestScore --------------------------------------------------------------------------
// Skips bytes of value 32 or less; none left reads as 0. Otherwise takes the next bytes up to the
// next byte of 32 or less, at most 32 of them, as a signed 64-bit integer: an optional "-" or
// "+", then decimal digits, or hexadecimal digits after "$", "0x", "0X", "x" or "X". Anything
// else, a decimal value outside the signed 64-bit range, or a hexadecimal one beyond 64 bits,
// throws VxIoError("Invalid numeric format", name). The result is the low 32 bits, unsigned: "-1"
// reads as 4294967295.
std::uint32_t ParseBestScore(std::string_view contents, std::string_view name);

// -- 2. ReadBestScore ---------------------------------------------------------------------------
// 0 when the file does not exist; VxIoError when it cannot be opened or read, or holds no number.
std::uint32_t ReadBestScore(std::string_view name);

// -- 3. WriteBestScore --------------------------------------------------------------------------
// Replaces the file with the decimal digits of `value` (no sign, no line end). The digits go to a
// temporary file in the same folder, which is synced and renamed over the old file, so a failure
// at any point leaves the old file as it was; the failure throws VxIoError("Disk write error").
void WriteBestScore(std::uint32_t value, std::string_view name);

// -- 4. SaveBestScore ---------------------------------------------------------------------------
// What the game-over screen calls. Under an exclusive lock on the file (vx_files.h; other copies of
// the game wait), reads the number the file holds now and replaces it with `value` only when
// `value` beats it. Returns the score kept, the higher of the two, so a copy whose best score
// was read before another copy saved a higher one shows that one. Failures throw VxIoError as
// reading and writing do, and leave neither a temporary file nor a file that was not there.
std::uint32_t SaveBestScore(std::uint32_t value, std::string_view name);
