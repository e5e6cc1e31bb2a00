// gl_image_bmp.cpp - Windows bitmap headers, colour tables, uncompressed and run-length pixels.
//
// A bitmap file is a 14-byte file header ("BM", the file size, the offset of the pixels), an
// information header whose first four bytes give its own size, then optional bit-field masks
// and a colour table, then the pixels at the offset the file header names. The offset is the
// authority: writers may leave a gap, or put a colour table into a true-colour file, and the
// pixels are still where the offset says.
#include "gl_image_bmp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

namespace scene {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;  // OS/2: 16-bit sizes, 3-byte table entries

enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6,
};

// Raised inside the reader with the short reason; DecodeBmp adds the file name.
struct BmpRefusal {
  const char* reason;
};

// Little-endian reads that refuse to look past the end of the data.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}
  std::size_t Size() const { return data_.size(); }
  bool Has(std::size_t at, std::size_t count) const {
    return at <= data_.size() && count <= data_.size() - at;
  }
  void Need(std::size_t at, std::size_t count) const {
    if (!Has(at, count)) throw BmpRefusal{"truncated"};
  }
  std::uint8_t U8(std::size_t at) const {
    Need(at, 1);
    return data_[at];
  }
  std::uint16_t U16(std::size_t at) const {
    Need(at, 2);
    return static_cast<std::uint16_t>(data_[at] | (data_[at + 1] << 8));
  }
  std::uint32_t U32(std::size_t at) const {
    Need(at, 4);
    return static_cast<std::uint32_t>(data_[at]) |
           (static_cast<std::uint32_t>(data_[at + 1]) << 8) |
           (static_cast<std::uint32_t>(data_[at + 2]) << 16) |
           (static_cast<std::uint32_t>(data_[at + 3]) << 24);
  }

 private:
  std::span<const std::uint8_t> data_;
};

using Colour = std::array<std::uint8_t, 4>;
constexpr Colour kBlack{0, 0, 0, 255};

struct BmpHeader {
  std::size_t pixelOffset = 0;
  std::uint32_t infoSize = 0;
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = kRgb;
  std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
  std::vector<Colour> palette;
};

// One channel under a bit-field mask, scaled to 0..255: a 5-bit field of 31 becomes 255.
std::uint8_t MaskedChannel(std::uint32_t value, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint64_t top = mask >> shift;
  const std::uint64_t field = (value & mask) >> shift;
  return static_cast<std::uint8_t>((field * 255 + top / 2) / top);
}

// Reads both headers, the masks and the colour table, and checks everything the pixel decoders
// rely on: a known layout, sizes within the limits, an offset past the headers.
BmpHeader ReadHeader(const Bytes& in, const TGLImageLimits& limits) {
  BmpHeader header;
  header.pixelOffset = in.U32(10);
  header.infoSize = in.U32(14);
  const std::uint32_t size = header.infoSize;
  const bool core = size == kCoreHeaderSize;
  if (!core && size != 40 && size != 52 && size != 56 && size != 108 && size != 124) {
    throw BmpRefusal{"unknown BMP"};
  }
  long long width = 0;
  long long height = 0;
  std::uint32_t coloursUsed = 0;
  std::size_t afterHeaders = kFileHeaderSize + size;
  if (core) {
    width = in.U16(18);
    height = in.U16(20);
    if (in.U16(22) != 1) throw BmpRefusal{"bad BMP"};
    header.bitCount = in.U16(24);
  } else {
    width = static_cast<std::int32_t>(in.U32(18));
    height = static_cast<std::int32_t>(in.U32(22));
    if (in.U16(26) != 1) throw BmpRefusal{"bad BMP"};
    header.bitCount = in.U16(28);
    header.compression = in.U32(30);
    coloursUsed = in.U32(46);
  }
  header.topDown = height < 0;
  height = std::llabs(height);
  const int bits = header.bitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    throw BmpRefusal{"bad bpp"};
  }

  switch (header.compression) {
    case kRgb:
      break;
    case kRle8:
    case kRle4:
      if (bits != (header.compression == kRle8 ? 8 : 4)) throw BmpRefusal{"bad BMP"};
      break;
    case kBitFields:
    case kAlphaBitFields: {
      if (bits != 16 && bits != 32) throw BmpRefusal{"bad BMP"};
      // Version 3 and later headers hold the masks; after a 40-byte header they follow it.
      const bool alpha = size >= 56 || (size == 40 && header.compression == kAlphaBitFields);
      const std::size_t at = size == 40 ? afterHeaders : kFileHeaderSize + 40;
      for (std::size_t i = 0; i < (alpha ? 4u : 3u); ++i) header.masks[i] = in.U32(at + 4 * i);
      if (size == 40) afterHeaders += alpha ? 16 : 12;
      const std::uint32_t used = bits == 16 ? 0xFFFFu : 0xFFFFFFFFu;
      const auto outside = [&](std::uint32_t mask) { return (mask & ~used) != 0; };
      if ((header.masks[0] | header.masks[1] | header.masks[2]) == 0 ||
          std::any_of(header.masks.begin(), header.masks.end(), outside)) {
        throw BmpRefusal{"bad masks"};
      }
      break;
    }
    default:
      throw BmpRefusal{"BMP JPEG/PNG"};
  }
  if (header.compression == kRgb && bits == 16) header.masks = {0x7C00, 0x03E0, 0x001F, 0};
  // The fourth byte of a 32-bit pixel is its alpha; a file whose alpha bytes are all zero is
  // opaque (see DecodeTrueColour).
  if (header.compression == kRgb && bits == 32) {
    header.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  }

  if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide ||
      width * height > limits.maxPixels) {
    throw BmpRefusal{"picture too large"};
  }
  header.width = static_cast<int>(width);
  header.height = static_cast<int>(height);
  if (header.pixelOffset < afterHeaders || header.pixelOffset > in.Size()) {
    throw BmpRefusal{"bad offset"};
  }

  // The colour table: as many entries as the header says (all 2^bits when it says 0), but no
  // more than fit between the headers and the pixels, nor past the end of the file.
  if (bits <= 8) {
    const std::size_t entrySize = core ? 3 : 4;
    const std::size_t most = std::size_t{1} << bits;
    std::size_t count = coloursUsed == 0 || coloursUsed > most ? most : coloursUsed;
    count = std::min(count, (header.pixelOffset - afterHeaders) / entrySize);
    if (count == 0) throw BmpRefusal{"invalid"};
    header.palette.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = afterHeaders + i * entrySize;
      header.palette[i] = {in.U8(at + 2), in.U8(at + 1), in.U8(at), 255};
    }
  }
  return header;
}

// A pixel index into the colour table; indices past its end are black.
const Colour& PaletteColour(const BmpHeader& header, unsigned index) {
  return index < header.palette.size() ? header.palette[index] : kBlack;
}

class Canvas {
 public:
  explicit Canvas(const BmpHeader& header)
      : width_(header.width),
        height_(header.height),
        topDown_(header.topDown),
        pixels_(static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height) *
                4) {}
  // Row `row` counted in file order: the bottom row first unless the picture is top-down.
  std::uint8_t* At(std::size_t x, std::size_t row) {
    const std::size_t y = topDown_ ? row : static_cast<std::size_t>(height_) - 1 - row;
    return &pixels_[(y * static_cast<std::size_t>(width_) + x) * 4];
  }
  void Put(std::size_t x, std::size_t row, const Colour& colour) {
    std::copy(colour.begin(), colour.end(), At(x, row));
  }
  void Fill(const Colour& colour) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4)
      std::copy(colour.begin(), colour.end(), &pixels_[i]);
  }
  TGLImage Take() { return TGLImage(width_, height_, std::move(pixels_)); }

 private:
  int width_;
  int height_;
  bool topDown_;
  std::vector<std::uint8_t> pixels_;
};

// Uncompressed rows are padded to whole 32-bit words. Every row must be there, the last one
// without its padding (some writers leave that out).
std::size_t CheckedStride(const Bytes& in, const BmpHeader& header) {
  const std::uint64_t rowBits =
      static_cast<std::uint64_t>(header.width) * static_cast<unsigned>(header.bitCount);
  const std::uint64_t stride = (rowBits + 31) / 32 * 4;
  const std::uint64_t needed =
      stride * static_cast<std::uint64_t>(header.height - 1) + (rowBits + 7) / 8;
  if (needed > in.Size() - header.pixelOffset) throw BmpRefusal{"truncated"};
  return static_cast<std::size_t>(stride);
}

TGLImage DecodeIndexed(const Bytes& in, const BmpHeader& header) {
  const std::size_t stride = CheckedStride(in, header);
  const unsigned bits = static_cast<unsigned>(header.bitCount);
  const unsigned valueMask = (1u << bits) - 1;
  Canvas canvas(header);
  for (std::size_t row = 0; row < static_cast<std::size_t>(header.height); ++row) {
    const std::size_t start = header.pixelOffset + row * stride;
    for (std::size_t x = 0; x < static_cast<std::size_t>(header.width); ++x) {
      const std::size_t bit = x * bits;
      const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
      const unsigned index = (in.U8(start + bit / 8) >> shift) & valueMask;
      canvas.Put(x, row, PaletteColour(header, index));
    }
  }
  return canvas.Take();
}

// 24-bit pixels are blue, green, red bytes; 16- and 32-bit ones are little-endian words cut
// up by the masks. When the alpha mask finds nothing but zeros the picture is opaque: writers
// that leave the fourth byte unused leave it zero.
TGLImage DecodeTrueColour(const Bytes& in, const BmpHeader& header) {
  const std::size_t stride = CheckedStride(in, header);
  const std::size_t bytesPerPixel = static_cast<std::size_t>(header.bitCount) / 8;
  const auto& masks = header.masks;
  bool anyAlpha = false;
  Canvas canvas(header);
  for (std::size_t row = 0; row < static_cast<std::size_t>(header.height); ++row) {
    const std::size_t start = header.pixelOffset + row * stride;
    for (std::size_t x = 0; x < static_cast<std::size_t>(header.width); ++x) {
      const std::size_t at = start + x * bytesPerPixel;
      Colour colour;
      if (bytesPerPixel == 3) {
        colour = {in.U8(at + 2), in.U8(at + 1), in.U8(at), 255};
      } else {
        const std::uint32_t value = bytesPerPixel == 2 ? in.U16(at) : in.U32(at);
        colour = {MaskedChannel(value, masks[0]), MaskedChannel(value, masks[1]),
                  MaskedChannel(value, masks[2]),
                  masks[3] != 0 ? MaskedChannel(value, masks[3]) : std::uint8_t{255}};
        anyAlpha = anyAlpha || colour[3] != 0;
      }
      canvas.Put(x, row, colour);
    }
  }
  TGLImage image = canvas.Take();
  if (masks[3] != 0 && bytesPerPixel != 3 && !anyAlpha) ApplyImageAlpha(image, tiaOpaque);
  return image;
}

// Run-length decoding
//
// Run-length pixels are a stream of two-byte codes. A first byte n above zero is a run: n
// pixels of the index in the second byte (with 4 bits a pixel, the second byte holds two
// indices, high nibble first, used in turn). A first byte of zero is an escape, told by the
// second: 0 ends the line (the next pixel is the first of the next row), 1 ends the picture,
// 2 is a delta (two more bytes move the pen right and on by that many rows), and any other
// value m starts an absolute stretch of m literal indices (m bytes, or m nibbles with 4 bits),
// padded to an even number of bytes.
//
// Rows run in file order, bottom up unless the header's height was negative. Pixels the
// stream never reaches (skipped by a delta or an early end of line) keep the table's first
// colour, which is what a zero-filled indexed bitmap shows on the system that wrote the file.
//
// Nothing in the stream has to agree with the header, so every code checks that all of its
// bytes lie inside the data (a code cut short refuses the file as truncated; data that ends
// between codes ends the picture there), and pixels are clipped to the picture: those past
// the end of a row are dropped, and the picture is finished once the pen moves past the last
// row. Each code consumes at least two bytes and visits at most 255 pixels, so the work is
// bounded by the data size, and memory by the picture limits checked before the canvas is
// made.
TGLImage DecodeRle(const Bytes& in, const BmpHeader& header) {
  const bool fourBits = header.compression == kRle4;
  const std::size_t width = static_cast<std::size_t>(header.width);
  const std::size_t height = static_cast<std::size_t>(header.height);
  Canvas canvas(header);
  canvas.Fill(PaletteColour(header, 0));
  std::size_t at = header.pixelOffset;
  std::size_t x = 0;
  std::size_t row = 0;
  // Pixel i of a run or stretch, given the byte holding it.
  const auto index = [&](std::uint8_t byte, std::size_t i) -> unsigned {
    if (!fourBits) return byte;
    return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
  };
  while (row < height && at < in.Size()) {
    in.Need(at, 2);
    const std::uint8_t count = in.U8(at);
    const std::uint8_t value = in.U8(at + 1);
    at += 2;
    if (count > 0) {
      for (std::size_t i = 0; i < count; ++i, ++x) {
        if (x < width) canvas.Put(x, row, PaletteColour(header, index(value, i)));
      }
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        ++row;
        break;
      case 1:  // end of picture
        return canvas.Take();
      case 2:  // delta
        in.Need(at, 2);
        x += in.U8(at);
        row += in.U8(at + 1);
        at += 2;
        break;
      default: {  // absolute stretch
        const std::size_t bytes = fourBits ? (value + 1u) / 2 : value;
        in.Need(at, bytes);
        for (std::size_t i = 0; i < value; ++i, ++x) {
          if (x < width)
            canvas.Put(x, row, PaletteColour(header, index(in.U8(at + (fourBits ? i / 2 : i)), i)));
        }
        at += bytes + bytes % 2;
        break;
      }
    }
  }
  return canvas.Take();
}

}  // namespace

bool LooksLikeBmp(std::span<const std::uint8_t> data) {
  return data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
}

TGLImage DecodeBmp(std::span<const std::uint8_t> file, const std::string& displayName,
                   const TGLImageLimits& limits) {
  try {
    const Bytes in(file);
    if (!LooksLikeBmp(file)) throw BmpRefusal{"not BMP"};
    const BmpHeader header = ReadHeader(in, limits);
    if (header.compression == kRle8 || header.compression == kRle4) return DecodeRle(in, header);
    if (header.bitCount <= 8) return DecodeIndexed(in, header);
    return DecodeTrueColour(in, header);
  } catch (const BmpRefusal& refusal) {
    throw EGLImageError("Invalid image file: " + displayName + " (" + refusal.reason + ")");
  }
}

}  // namespace scene
