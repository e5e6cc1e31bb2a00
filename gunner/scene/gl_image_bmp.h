// gl_image_bmp.h - the Windows bitmap reader: every variant the system's own programs write.
// Uncompressed pictures of 1, 4, 8, 16, 24 and 32 bits, run-length pictures of 4 and 8 bits
// (deltas, end-of-line and end-of-picture codes included), bottom-up and top-down row order,
// bit-field masks, colour tables in true-colour files (skipped, as the pixels need none), and
// the OS/2 (12-byte), version 3, 4 and 5 information headers. No OpenGL here.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "gl_image.h"

namespace scene {

// True when the data starts with a bitmap file's "BM" signature.
bool LooksLikeBmp(std::span<const std::uint8_t> data);

// Decodes a bitmap file to RGBA, top row first. Every read is checked against the data, and a
// picture outside `limits` is refused before any pixel memory is taken. Throws EGLImageError
// "Invalid image file: NAME (reason)" with `displayName` for NAME.
TGLImage DecodeBmp(std::span<const std::uint8_t> file, const std::string& displayName,
                   const TGLImageLimits& limits);

}  // namespace scene
