// fuzz_scene_image.cpp - feeds arbitrary bytes to the scene pack's picture reader, then runs
// the preparations a texture applies before upload. Sanitizers catch stray accesses; the
// checks below catch a picture whose pixel buffer disagrees with its size.
#include <cstdint>
#include <cstdlib>

#include "gl_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scene::TGLImage image;
  try {
    image = scene::DecodeImage(data, size, "fuzz");
  } catch (const scene::EGLImageError&) {
    return 0;
  }
  const bool sane = image.Width() > 0 && image.Height() > 0 &&
                    image.Width() <= scene::kMaxImageSide &&
                    image.Height() <= scene::kMaxImageSide &&
                    image.Pixels().size() == static_cast<std::size_t>(image.Width()) *
                                                 static_cast<std::size_t>(image.Height()) * 4;
  if (!sane) std::abort();
  const float gamma = size > 0 ? 0.5f + static_cast<float>(data[0] % 8) : 1.0f;
  scene::ApplyImageGamma(image, gamma);
  scene::ApplyImageAlpha(image, static_cast<scene::TGLTextureImageAlpha>(size % 4));
  scene::FlipVertically(image);
  return 0;
}
