// tga.h - writing Truevision TGA files the way the game's loader reads them.
//
// Index
//   1. TgaFormat  - pixel depth and compression of one file
//   2. EncodeTga  - the file's bytes: 18-byte header, then pixels, bottom row first
//   3. WriteTga   - the same into a file
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "image.h"

namespace art {

// ---- 1. TgaFormat --------------------------------------------------------------------

struct TgaFormat {
  int bits = 32;     // 24 (blue, green, red) or 32 (blue, green, red, alpha)
  bool rle = false;  // image type 10 (run-length encoded) instead of 2 (uncompressed)
};

// ---- 2. EncodeTga --------------------------------------------------------------------

// The header carries no image ID, no colour map, origin bits 0 (bottom-left) and, for
// 32 bits, 8 alpha bits. Rows go bottom row first: the game hands rows to OpenGL as
// stored and draws texture row 0 at the bottom of each quad, so this shows the picture
// upright. Run-length packets hold at most 128 pixels and run on across row ends.
std::vector<std::uint8_t> EncodeTga(const Image8& image, TgaFormat format);

// ---- 3. WriteTga ---------------------------------------------------------------------

// Throws std::runtime_error when the file cannot be written.
void WriteTga(const std::filesystem::path& path, const Image8& image, TgaFormat format);

}  // namespace art
