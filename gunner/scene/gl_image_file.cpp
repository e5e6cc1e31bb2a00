// gl_image_file.cpp - picture readers: JPEG through libjpeg-turbo, TGA through stb_image, BMP
// in gl_image_bmp.cpp.
#include "gl_image_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include "gl_image_bmp.h"

// Declarations only; the implementation, limited to the TGA reader, is compiled once in
// gl_image_stb.cpp with the same configuration.
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>
#include <turbojpeg.h>

namespace scene {

namespace {
struct StbFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};
using StbPixels = std::unique_ptr<stbi_uc, StbFree>;

// JPEG pictures go to libjpeg-turbo rather than stb: it is the reference decoder, hardened
// against corrupt input, where the stb release at hand trusts a file's Huffman tables. TGA
// stays with stb. TurboJPEG handles are plain pointers, owned here.
struct TurboFree {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboHandle = std::unique_ptr<void, TurboFree>;

bool WithinLimits(long long width, long long height, const TGLImageLimits& limits) {
  return width > 0 && height > 0 && width <= limits.maxSide && height <= limits.maxSide &&
         width * height <= limits.maxPixels;
}

TGLImage DecodeJpeg(const std::uint8_t* data, std::size_t size, const std::string& displayName,
                    const TGLImageLimits& limits) {
  TurboHandle handle(tjInitDecompress());
  if (!handle) throw EGLImageError("Invalid image file: " + displayName + " (no JPEG decoder)");
  const auto reason = [&] { return std::string(tjGetErrorStr2(handle.get())); };
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(handle.get(), data, static_cast<unsigned long>(size), &width, &height,
                          &subsampling, &colourspace) != 0) {
    throw EGLImageError("Invalid image file: " + displayName + " (" + reason() + ")");
  }
  if (!WithinLimits(width, height, limits)) {
    throw EGLImageError("Invalid image file: " + displayName + " (picture too large)");
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Corrupt data is refused, not shown as a half-garbled picture: warnings stop the decoder too.
  if (tjDecompress2(handle.get(), data, static_cast<unsigned long>(size), pixels.data(), width, 0,
                    height, TJPF_RGBA, TJFLAG_ACCURATEDCT | TJFLAG_STOPONWARNING) != 0) {
    throw EGLImageError("Invalid image file: " + displayName + " (" + reason() + ")");
  }
  return TGLImage(width, height, std::move(pixels));
}

// A JPEG file starts with a start-of-image marker, which like every marker may be preceded by
// any number of 0xFF fill bytes.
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

TGLImage DecodeImage(const std::uint8_t* data, std::size_t size, const std::string& displayName,
                     const TGLImageLimits& limits) {
  if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
    throw EGLImageError("Invalid image file: " + displayName);
  }
  if (LooksLikeJpeg(data, size)) return DecodeJpeg(data, size, displayName, limits);
  if (LooksLikeBmp({data, size})) return DecodeBmp({data, size}, displayName, limits);
  const int length = static_cast<int>(size);
  int width = 0;
  int height = 0;
  int channels = 0;
  // The header alone first, so that an absurd size is refused before stb allocates for it.
  if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
    throw EGLImageError("Invalid image file: " + displayName + " (" + FailureReason() + ")");
  }
  if (!WithinLimits(width, height, limits)) {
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

}  // namespace scene
