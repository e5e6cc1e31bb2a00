// Fuzz target: ParseBestScore on arbitrary bytes. A refusal (VxIoError) is a fine outcome; a
// crash, a sanitizer report or an unexpected exception is a finding. Where the first token is
// plainly decimal and short enough to be in range, the result is checked against an independent
// conversion.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vx_bestscore.h"
#include "vx_system.h"

namespace {

// The first token as ParseBestScore defines it: after bytes <= 32, up to 32 bytes up to the
// next byte <= 32.
std::string_view FirstToken(std::string_view contents) {
  std::size_t start = 0;
  while (start < contents.size() && static_cast<unsigned char>(contents[start]) <= 32) ++start;
  std::size_t end = start;
  while (end < contents.size() && end - start < 32 && static_cast<unsigned char>(contents[end]) > 32) ++end;
  return contents.substr(start, end - start);
}

// The expected value for a sign and at most 18 decimal digits (always in the 64-bit range).
bool PlainDecimal(std::string_view token, std::uint32_t& expected) {
  bool negative = false;
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  if (token.empty() || token.size() > 18) return false;
  for (const char c : token) {
    if (c < '0' || c > '9') return false;
  }
  std::int64_t value = 0;
  std::from_chars(token.data(), token.data() + token.size(), value);
  expected = static_cast<std::uint32_t>(negative ? -value : value);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view contents(reinterpret_cast<const char*>(data), size);
  const std::string_view token = FirstToken(contents);
  std::uint32_t expected = 0;
  const bool plain = PlainDecimal(token, expected);
  try {
    const std::uint32_t value = ParseBestScore(contents, "bs.vxt");
    if (token.empty() && value != 0) std::abort();
    if (plain && value != expected) std::abort();
  } catch (const VxIoError&) {
    if (plain || token.empty()) std::abort();  // these always have a value
  }
  return 0;
}
