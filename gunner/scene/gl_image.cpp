// gl_image.cpp - picture readers (through stb_image) and pixel preparations.
#include "gl_image.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

// Declarations only; the implementation, limited to the three readers, is compiled once in
// gl_image_stb.cpp with the same configuration.
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

namespace scene {

// -- 2. TGLImage --------------------------------------------------------------------------------
TGLImage::TGLImage(int width, int height, std::vector<std::uint8_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
  if (width_ < 0 || height_ < 0 ||
      pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    throw EGLImageError("Picture size does not match its pixel data");
  }
}

TGLImage::TGLImage(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                   std::uint8_t a)
    : width_(width), height_(height) {
  if (width_ < 0 || height_ < 0) throw EGLImageError("Negative picture size");
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = r;
    pixels_[i + 1] = g;
    pixels_[i + 2] = b;
    pixels_[i + 3] = a;
  }
}

// -- 3. Readers ---------------------------------------------------------------------------------
namespace {
struct StbFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};
using StbPixels = std::unique_ptr<stbi_uc, StbFree>;

// Guarding stb's JPEG reader. The stb_image release Debian ships trusts a JPEG's Huffman
// tables in three ways that let a corrupt file reach memory it does not own:
//   1. a DHT segment's 16 code counts may add up to more than the 256 symbols a table holds,
//      and that many symbol bytes are written into it;
//   2. a scan may use a table that no DHT segment defined, and the decoder then walks the
//      uninitialised table (stb does not clear its decoder state);
//   3. a DC table may hold a symbol above 15, used as a bit count to index a 17-entry array.
// Before stb sees a JPEG, its markers are walked the way stb walks them (fill bytes 0xFF
// before a marker, segments skipped by their length, entropy-coded data skipped up to the
// next marker that is not a restart) and the picture is refused when a table breaks 1 or 3
// or a scan uses a table that is not defined. Valid files never do.
class TJpegTableCheck {
 public:
  TJpegTableCheck(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Passes() {
    if (!NextMarker(0xD8)) return false;
    for (;;) {
      int marker = 0;
      if (!ReadMarker(marker)) return true;  // truncated: stb stops there as well
      if (marker == 0xD9) return true;       // end of image
      if (marker >= 0xD0 && marker <= 0xD7) continue;
      const std::size_t length = static_cast<std::size_t>(Byte(pos_) << 8 | Byte(pos_ + 1));
      const std::size_t segment = pos_ + 2;
      const std::size_t next = pos_ + length;
      if (marker == 0xC2) progressive_ = true;
      if (marker == 0xC4 && !ReadTables(segment, next)) return false;
      if (marker == 0xDA) {
        if (!ScanTablesDefined(segment)) return false;
        pos_ = next;
        SkipEntropyData();
        continue;
      }
      pos_ = next;
    }
  }

 private:
  int Byte(std::size_t at) const { return at < size_ ? data_[at] : 0; }

  bool NextMarker(int expected) {
    int marker = 0;
    return ReadMarker(marker) && marker == expected;
  }

  // Like stb: bytes that are not 0xFF are skipped, then fill bytes 0xFF, then the marker.
  bool ReadMarker(int& marker) {
    while (pos_ < size_ && data_[pos_] != 0xFF) ++pos_;
    while (pos_ < size_ && data_[pos_] == 0xFF) ++pos_;
    if (pos_ >= size_) return false;
    marker = data_[pos_++];
    return true;
  }

  bool ReadTables(std::size_t at, std::size_t end) {
    long remaining = static_cast<long>(end) - static_cast<long>(at);
    while (remaining > 0 && at < size_) {
      const int q = Byte(at++);
      const int tableClass = q >> 4;
      const int id = q & 15;
      int symbols = 0;
      for (int i = 0; i < 16; ++i) symbols += Byte(at++);
      if (symbols > 256) return false;
      if (tableClass == 0) {
        for (int i = 0; i < symbols; ++i) {
          if (Byte(at + static_cast<std::size_t>(i)) > 15) return false;
        }
      }
      if (tableClass <= 1 && id <= 3) defined_[tableClass][id] = true;
      at += static_cast<std::size_t>(symbols);
      remaining -= 17 + symbols;
    }
    return true;
  }

  bool ScanTablesDefined(std::size_t at) const {
    const int components = Byte(at);
    const std::size_t after = at + 1 + 2 * static_cast<std::size_t>(components);
    const int spectralStart = Byte(after);
    const int approximationHigh = Byte(after + 2) >> 4;
    for (int c = 0; c < components; ++c) {
      const int q = Byte(at + 2 + 2 * static_cast<std::size_t>(c));
      const int dc = q >> 4;
      const int ac = q & 15;
      if (dc > 3 || ac > 3) continue;  // stb refuses these itself
      bool needDc = true;
      bool needAc = true;
      if (progressive_) {
        needDc = spectralStart == 0 && approximationHigh == 0;
        needAc = spectralStart != 0;
      }
      if ((needDc && !defined_[0][dc]) || (needAc && !defined_[1][ac])) return false;
    }
    return true;
  }

  // Up to the next marker that is not a restart: a 0xFF data byte is followed by 0x00.
  void SkipEntropyData() {
    while (pos_ + 1 < size_) {
      if (data_[pos_] == 0xFF) {
        std::size_t after = pos_ + 1;
        while (after < size_ && data_[after] == 0xFF) ++after;
        if (after >= size_) return;
        const int next = data_[after];
        if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7)) return;  // pos_ is at a marker
        pos_ = after + 1;
        continue;
      }
      ++pos_;
    }
    pos_ = size_;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool progressive_ = false;
  bool defined_[2][4] = {};
};

// As stb's JPEG reader recognises a file: a start-of-image marker, which like every marker
// may be preceded by any number of 0xFF fill bytes.
bool LooksLikeJpeg(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  if (size == 0 || data[0] != 0xFF) return false;
  while (at < size && data[at] == 0xFF) ++at;
  return at < size && data[at] == 0xD8;
}

std::string FailureReason() {
  const char* reason = stbi_failure_reason();
  return reason != nullptr ? reason : "unreadable";
}
}  // namespace

TGLImage DecodeImage(const std::uint8_t* data, std::size_t size, const std::string& displayName) {
  if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
    throw EGLImageError("Invalid image file: " + displayName);
  }
  if (LooksLikeJpeg(data, size) && !TJpegTableCheck(data, size).Passes()) {
    throw EGLImageError("Invalid image file: " + displayName + " (bad Huffman table)");
  }
  const int length = static_cast<int>(size);
  int width = 0;
  int height = 0;
  int channels = 0;
  // The header alone first, so that an absurd size is refused before stb allocates for it.
  if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
    throw EGLImageError("Invalid image file: " + displayName + " (" + FailureReason() + ")");
  }
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      static_cast<long long>(width) * height > kMaxImagePixels) {
    throw EGLImageError("Invalid image file: " + displayName + " (picture too large)");
  }
  StbPixels pixels(stbi_load_from_memory(data, length, &width, &height, &channels, 4));
  if (!pixels) {
    throw EGLImageError("Invalid image file: " + displayName + " (" + FailureReason() + ")");
  }
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  std::vector<std::uint8_t> copy(pixels.get(), pixels.get() + bytes);
  return TGLImage(width, height, std::move(copy));
}

TGLImage LoadImageFile(const std::string& path, const std::string& displayName) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw EGLImageError("Could not open file: " + displayName);
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) throw EGLImageError("Cannot open file " + displayName);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  if (file.bad()) throw EGLImageError("Cannot open file " + displayName);
  return DecodeImage(bytes.data(), bytes.size(), displayName);
}

// -- 4. Preparations ----------------------------------------------------------------------------
std::uint8_t GammaCorrected(std::uint8_t c, float gamma) {
  if (!std::isfinite(gamma) || gamma <= 0.0f || gamma == 1.0f) return c;
  const double value = 255.0 * std::pow(c / 255.0, 1.0 / static_cast<double>(gamma));
  return static_cast<std::uint8_t>(std::lround(value));
}

void ApplyImageGamma(TGLImage& image, float gamma) {
  if (!std::isfinite(gamma) || gamma <= 0.0f || gamma == 1.0f) return;
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[static_cast<std::size_t>(c)] = GammaCorrected(static_cast<std::uint8_t>(c), gamma);
  auto& pixels = image.Pixels();
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = table[pixels[i]];
    pixels[i + 1] = table[pixels[i + 1]];
    pixels[i + 2] = table[pixels[i + 2]];
  }
}

void ApplyImageAlpha(TGLImage& image, TGLTextureImageAlpha mode) {
  auto& pixels = image.Pixels();
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    const int r = pixels[i];
    const int g = pixels[i + 1];
    const int b = pixels[i + 2];
    switch (mode) {
      case tiaDefault:
        return;
      case tiaOpaque:
        pixels[i + 3] = 255;
        break;
      case tiaAlphaFromIntensity:
        pixels[i + 3] = static_cast<std::uint8_t>((r + g + b) / 3);
        break;
      case tiaSuperBlackTransparent:
        if (r == 0 && g == 0 && b == 0) pixels[i + 3] = 0;
        break;
    }
  }
}

void FlipVertically(TGLImage& image) {
  const std::size_t row = static_cast<std::size_t>(image.Width()) * 4;
  auto& pixels = image.Pixels();
  for (int top = 0, bottom = image.Height() - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(
        pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top)),
        pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top + 1)),
        pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(bottom)));
  }
}

}  // namespace scene
