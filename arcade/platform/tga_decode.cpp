// tga_decode.cpp - TGA header checks, uncompressed and run-length true-colour pixel data.
#include "tga_decode.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr std::uint8_t kTypeTrueColour = 2;
constexpr std::uint8_t kTypeRleTrueColour = 10;

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Uncompressed: n pixels of b bytes straight after the header; anything beyond them (a footer,
// say) is ignored.
TgaDecodeResult DecodeRaw(TgaImage image, std::span<const std::uint8_t> data) {
  const std::size_t b = static_cast<std::size_t>(image.bytesPerPixel);
  const std::size_t n = std::size_t{image.width} * image.height;
  if (data.size() < n * b) return TgaRefusal::ShortData;
  image.pixels.resize(n * b);
  for (std::size_t i = 0; i < n; ++i) CopyPixelSwapped(&data[i * b], &image.pixels[i * b], image.bytesPerPixel);
  return image;
}

// RLE decoder
//
// Run-length data is a stream of packets, each led by one header byte h. Below 128 it is a raw
// packet: h + 1 literal pixels follow. From 128 up it is a run packet: a single pixel follows and
// stands for h - 127 copies of itself. Packets know nothing of rows, so one may start at the end
// of a row and finish on the next; we simply keep a running pixel count and stop at the first
// packet boundary where it reaches width * height.
//
// Nothing in the stream has to agree with the header, so the decoder bounds itself on both sides.
// Before allocating, it asks whether the data could possibly fill the image: the densest packet
// is a run of 128 pixels costing 1 + b bytes, so d bytes can never yield more than
// d * 128 / (1 + b) pixels, and a header promising more than that is refused before we reserve
// gigabytes for a forged 65535 x 65535 picture. While decoding, every packet checks that its
// header and all of its pixel bytes lie inside the data (otherwise the file is short and is
// refused), and a packet that produces more pixels than the image has left is clipped to the
// image: its pixels that fit are written and decoding stops there. Each packet advances the
// input by at least one byte and the output by at least one pixel, so the loop is bounded by
// both the data size and the pixel count.
TgaDecodeResult DecodeRle(TgaImage image, std::span<const std::uint8_t> data) {
  const std::size_t b = static_cast<std::size_t>(image.bytesPerPixel);
  const std::size_t n = std::size_t{image.width} * image.height;
  if (data.size() * 128 / (1 + b) < n) return TgaRefusal::ShortData;
  image.pixels.resize(n * b);

  std::size_t in = 0, out = 0, count = 0;
  while (count < n) {
    if (in >= data.size()) return TgaRefusal::ShortData;
    const std::uint8_t h = data[in++];
    const bool run = h >= 128;
    const std::size_t packetPixels = run ? h - 127u : h + 1u;
    const std::size_t packetBytes = run ? b : packetPixels * b;
    if (data.size() - in < packetBytes) return TgaRefusal::ShortData;
    const std::size_t written = std::min(packetPixels, n - count);
    for (std::size_t i = 0; i < written; ++i) {
      CopyPixelSwapped(&data[run ? in : in + i * b], &image.pixels[out], static_cast<int>(b));
      out += b;
    }
    count += written;
    in += packetBytes;
  }
  return image;
}

}  // namespace

void CopyPixelSwapped(const std::uint8_t* source, std::uint8_t* target, int bytesPerPixel) {
  target[0] = source[2];
  target[1] = source[1];
  target[2] = source[0];
  if (bytesPerPixel == 4) target[3] = source[3];
}

TgaDecodeResult DecodeTga(std::span<const std::uint8_t> file) {
  if (file.size() < kHeaderSize) return TgaRefusal::ShortHeader;
  const std::uint8_t colourMapType = file[1];
  const std::uint8_t imageType = file[2];
  const std::uint8_t depth = file[16];
  if (imageType != kTypeTrueColour && imageType != kTypeRleTrueColour) return TgaRefusal::WrongType;
  if (colourMapType != 0) return TgaRefusal::ColourMapped;
  if (depth != 24 && depth != 32) return TgaRefusal::WrongDepth;

  TgaImage image;
  image.width = ReadU16(file, 12);
  image.height = ReadU16(file, 14);
  image.bytesPerPixel = depth / 8;
  // An empty picture has nothing to upload; it is refused like a file whose pixels are missing.
  if (image.width == 0 || image.height == 0) return TgaRefusal::ShortData;

  const auto data = file.subspan(kHeaderSize);
  return imageType == kTypeTrueColour ? DecodeRaw(std::move(image), data) : DecodeRle(std::move(image), data);
}
