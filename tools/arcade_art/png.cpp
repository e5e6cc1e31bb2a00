// png.cpp - the PNG writer, on the single-header stb writer. This file compiles the
// writer's implementation and so is built with warnings relaxed.
#include <stdexcept>

#include "icon.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace art {

void WritePng(const std::filesystem::path& path, const Image8& image) {
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace art
