// tga.cpp - TGA encoding.
#include "tga.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace art {

namespace {

// Stores the low byte first, as TGA header fields are little-endian: 800 (0x0320) goes out as
// 0x20, 0x03. Bits above the sixteenth are dropped, so EncodeTga rejects larger sides before
// calling this.
void PutU16(std::vector<std::uint8_t>& out, int v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The picture's pixels in file order (bottom row first), each as blue, green, red(, alpha).
std::vector<std::uint8_t> FilePixels(const Image8& image, int bytesPerPixel) {
  std::vector<std::uint8_t> out;
  // The cast comes first so that the whole product is computed in size_t rather than int.
  out.reserve(static_cast<std::size_t>(image.width) * image.height * bytesPerPixel);
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.Pixel(x, y);
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
      // Any depth other than 4 bytes yields three bytes per pixel, so alpha is simply dropped for
      // 24-bit files.
      if (bytesPerPixel == 4) out.push_back(p[3]);
    }
  }
  return out;
}

// Run-length packets over the whole pixel stream. Two or more equal pixels make a run
// packet; everything between runs goes out in raw packets. Both kinds stop at 128.
void EncodeRle(const std::vector<std::uint8_t>& pixels, int bpp, std::vector<std::uint8_t>& out) {
  const std::size_t count = pixels.size() / static_cast<std::size_t>(bpp);
  // Compares whole pixels, including alpha at 32 bits, so two pixels of equal colour but different
  // alpha never share a run.
  auto same = [&](std::size_t a, std::size_t b) {
    return std::memcmp(&pixels[a * static_cast<std::size_t>(bpp)], &pixels[b * static_cast<std::size_t>(bpp)],
                       static_cast<std::size_t>(bpp)) == 0;
  };
  // Length of the run of equal pixels starting at i, from 1 to 128. The caller must pass i below
  // count.
  auto runAt = [&](std::size_t i) {
    std::size_t n = 1;
    while (i + n < count && n < 128 && same(i, i + n)) ++n;
    return n;
  };
  std::size_t i = 0;
  while (i < count) {
    const std::size_t run = runAt(i);
    if (run >= 2) {
      // A run's header byte is 128 plus the length less one: 2 pixels give 129, 128 pixels give
      // 255. One copy of the pixel follows.
      out.push_back(static_cast<std::uint8_t>(127 + run));
      out.insert(out.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i * static_cast<std::size_t>(bpp)),
                 pixels.begin() + static_cast<std::ptrdiff_t>((i + 1) * static_cast<std::size_t>(bpp)));
      i += run;
      continue;
    }
    // Pixel i is known to start no run, so it is taken unchecked. The packet then grows until a
    // run begins, 128 pixels are held or the data ends. For pixels A B B C the output is 0 A, 129
    // B, 0 C.
    std::size_t raw = 1;
    while (i + raw < count && raw < 128 && runAt(i + raw) < 2) ++raw;
    // Raw headers stay within 0 to 127; the clear high bit is what tells a decoder that this is
    // not a run.
    out.push_back(static_cast<std::uint8_t>(raw - 1));
    out.insert(out.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i * static_cast<std::size_t>(bpp)),
               pixels.begin() + static_cast<std::ptrdiff_t>((i + raw) * static_cast<std::size_t>(bpp)));
    i += raw;
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeTga(const Image8& image, TgaFormat format) {
  // Checked before any pixel work, because bpp is derived from this value and drives both the
  // pixel layout and the packet arithmetic.
  if (format.bits != 24 && format.bits != 32) throw std::invalid_argument("TGA depth must be 24 or 32 bits");
  if (image.width <= 0 || image.height <= 0 || image.width > 0xFFFF || image.height > 0xFFFF) {
    throw std::invalid_argument("TGA sides must be 1 to 65535 pixels");
  }
  const int bpp = format.bits / 8;
  std::vector<std::uint8_t> out;
  out.push_back(0);                                              // image-ID length
  out.push_back(0);                                              // no colour map
  out.push_back(static_cast<std::uint8_t>(format.rle ? 10 : 2));  // true colour, RLE or raw
  out.insert(out.end(), 5, 0);                                   // colour-map fields
  PutU16(out, 0);                                                // x origin
  PutU16(out, 0);                                                // y origin
  PutU16(out, image.width);
  PutU16(out, image.height);
  out.push_back(static_cast<std::uint8_t>(format.bits));
  out.push_back(static_cast<std::uint8_t>(format.bits == 32 ? 8 : 0));  // alpha bits; origin bottom-left

  const std::vector<std::uint8_t> pixels = FilePixels(image, bpp);
  if (format.rle) {
    EncodeRle(pixels, bpp, out);
  } else {
    out.insert(out.end(), pixels.begin(), pixels.end());
  }
  return out;
}

void WriteTga(const std::filesystem::path& path, const Image8& image, TgaFormat format) {
  // Encoding comes before the file is opened, so a rejected format or size throws without
  // truncating an existing file.
  const std::vector<std::uint8_t> bytes = EncodeTga(image, format);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the check after it catches a failed open, write or
  // final flush alike.
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace art
