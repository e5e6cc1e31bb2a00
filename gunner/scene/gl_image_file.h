// gl_image_file.h - the picture readers: JPEG, BMP and TGA, from memory or from disk. No
// OpenGL here: the fuzz target and the tests use this part alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gl_image.h"

namespace scene {

// Decodes a JPEG, BMP or TGA picture (recognised by content) to RGBA. Throws EGLImageError
// naming `displayName` when the data is not a readable picture or is larger than `limits`
// ("picture too large").
TGLImage DecodeImage(const std::uint8_t* data, std::size_t size,
                     const std::string& displayName = "<memory>", const TGLImageLimits& limits = {});

// Reads and decodes the file at `path`. A missing file raises "Could not open file: %s" and a
// file that exists but cannot be read "Cannot open file %s", both with `displayName` (the
// name the caller asked for) in place of %s.
TGLImage LoadImageFile(const std::string& path, const std::string& displayName);

}  // namespace scene
