// fuzz_scene_image.cpp - feeds arbitrary bytes to the scene pack's picture reader, then runs
// the preparations a texture applies before upload. Sanitizers catch stray accesses; the
// checks below catch a picture whose pixel buffer disagrees with its size.
//
// The reader is asked for pictures of at most 256 pixels a side and 16384 pixels in all (the
// game's limits are far larger): a few header bytes can declare a picture of any size, and
// decoding megapixels for each such input would cut the run to a few dozen inputs a second.
// Every path of the readers is reached just as well with small pictures.
#include <cstdint>
#include <cstdlib>

#include "gl_image_file.h"

namespace {
constexpr scene::TGLImageLimits kFuzzLimits{256, 1 << 14};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scene::TGLImage image;
  try {
    image = scene::DecodeImage(data, size, "fuzz", kFuzzLimits);
  } catch (const scene::EGLImageError&) {
    return 0;
  }
  const bool sane = image.Width() > 0 && image.Height() > 0 &&
                    image.Width() <= kFuzzLimits.maxSide && image.Height() <= kFuzzLimits.maxSide &&
                    static_cast<long long>(image.Width()) * image.Height() <= kFuzzLimits.maxPixels &&
                    image.Pixels().size() == static_cast<std::size_t>(image.Width()) *
                                                 static_cast<std::size_t>(image.Height()) * 4;
  if (!sane) std::abort();
  const float gamma = size > 0 ? 0.5f + static_cast<float>(data[0] % 8) : 1.0f;
  scene::ApplyImageGamma(image, gamma);
  scene::ApplyImageAlpha(image, static_cast<scene::TGLTextureImageAlpha>(size % 4));
  scene::FlipVertically(image);
  return 0;
}
