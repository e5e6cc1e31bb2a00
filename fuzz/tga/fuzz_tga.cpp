// fuzz_tga.cpp - feeds arbitrary bytes to the TGA decoder. Sanitizers catch any stray access;
// the checks below catch an image whose buffer disagrees with its header.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "tga_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TgaDecodeResult result = DecodeTga(std::span(data, size));
  if (const auto* image = std::get_if<TgaImage>(&result)) {
    const bool sane = (image->bytesPerPixel == 3 || image->bytesPerPixel == 4) && image->width > 0 &&
                      image->height > 0 &&
                      image->pixels.size() == std::size_t{image->width} * image->height * image->bytesPerPixel;
    if (!sane) std::abort();
  }
  return 0;
}
