/*
 * Builds the icon in memory as a directory, one fixed-size entry per image, and then the untouched
 * PNG bytes. PackIcon first has ReadPngHeader check every image and collects the headers, so
 * nothing is written until all inputs have passed. It then writes the entries from those headers
 * while a running offset tells where each image will land, and appends the images in the same
 * order. PNG numbers are big-endian and icon numbers little-endian, hence the separate helpers for
 * reading and writing. Failures give an empty result and a message in *error, which must point to
 * a string.
 */
#include "ico_pack.h"

#include <algorithm>
#include <array>

namespace ico_pack {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, then the IHDR chunk: length, type, 13 bytes of data (CRC not needed here).
constexpr std::size_t kIhdrEnd = 8 + 8 + 13;

// The caller must make sure that four bytes exist at `at`. Each byte is widened before shifting so
// that a high top byte does not shift into the sign bit of an int.
std::uint32_t BigEndian32(const Bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
         std::uint32_t{b[at + 2]} << 8 | std::uint32_t{b[at + 3]};
}

// The casts keep the low eight bits, so 0x0102 is stored as 02 01.
void PutLittle16(Bytes& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutLittle32(Bytes& out, std::uint32_t v) {
  PutLittle16(out, v & 0xffff);
  PutLittle16(out, v >> 16);
}

}  // namespace

std::optional<PngHeader> ReadPngHeader(const Bytes& png, std::string* error) {
  // The size test has to come first: it keeps the signature comparison and all the fixed offsets
  // read below inside the buffer.
  if (png.size() < kIhdrEnd || !std::equal(kPngSignature.begin(), kPngSignature.end(), png.begin())) {
    *error = "not a PNG file";
    return std::nullopt;
  }
  // After the 8-byte signature come the chunk's length at 8 and its type at 12. Its data starts at
  // 16: width, height at 20, bit depth at 24, colour type at 25.
  if (BigEndian32(png, 8) != 13 || BigEndian32(png, 12) != 0x49484452) {  // "IHDR"
    *error = "the PNG file does not start with an IHDR chunk";
    return std::nullopt;
  }
  PngHeader header;
  header.width = BigEndian32(png, 16);
  header.height = BigEndian32(png, 20);
  const unsigned depth = png[24];
  unsigned channels = 0;
  switch (png[25]) {  // colour type
    case 0: channels = 1; break;  // grey
    case 2: channels = 3; break;  // RGB
    case 3: channels = 1; break;  // palette
    case 4: channels = 2; break;  // grey and alpha
    case 6: channels = 4; break;  // RGBA
    default:
      *error = "the PNG file has an unknown colour type";
      return std::nullopt;
  }
  if (header.width == 0 || header.height == 0) {
    *error = "the PNG file's image is empty";
    return std::nullopt;
  }
  // Depth counts bits per channel, so 16-bit RGB gives 48 and a 4-bit palette image gives 4.
  header.bits_per_pixel = depth * channels;
  return header;
}

Bytes PackIcon(const std::vector<Bytes>& pngs, std::string* error) {
  // The directory stores the count in 16 bits.
  if (pngs.empty() || pngs.size() > 0xffff) {
    *error = "an icon holds from 1 to 65535 images";
    return {};
  }
  std::vector<PngHeader> headers;
  for (const Bytes& png : pngs) {
    auto header = ReadPngHeader(png, error);
    if (!header) return {};
    if (header->width > 256 || header->height > 256) {
      *error = "an icon image is at most 256x256 pixels, this one is " +
               std::to_string(header->width) + "x" + std::to_string(header->height);
      return {};
    }
    headers.push_back(*header);
  }

  constexpr std::size_t kDirectorySize = 6, kEntrySize = 16;
  Bytes out;
  PutLittle16(out, 0);  // reserved
  PutLittle16(out, 1);  // type: icon
  PutLittle16(out, static_cast<unsigned>(pngs.size()));
  // Image data starts right after the last entry: for three images at 6 + 48 = 54.
  std::size_t offset = kDirectorySize + kEntrySize * pngs.size();
  for (std::size_t i = 0; i < pngs.size(); ++i) {
    // A byte holds the size, so 256 is written as 0.
    out.push_back(static_cast<std::uint8_t>(headers[i].width & 0xff));
    out.push_back(static_cast<std::uint8_t>(headers[i].height & 0xff));
    out.push_back(0);  // palette colours: none for a PNG entry
    out.push_back(0);  // reserved
    PutLittle16(out, 1);  // colour planes
    PutLittle16(out, headers[i].bits_per_pixel);
    // Checked before the casts below, which would otherwise drop the high bits of a size or
    // offset.
    if (offset + pngs[i].size() > 0xffffffffu) {
      *error = "the icon would pass 4 GiB";
      return {};
    }
    PutLittle32(out, static_cast<std::uint32_t>(pngs[i].size()));
    PutLittle32(out, static_cast<std::uint32_t>(offset));
    offset += pngs[i].size();
  }
  // The order must match the loop above, since the offsets were summed in it.
  for (const Bytes& png : pngs) out.insert(out.end(), png.begin(), png.end());
  return out;
}

}  // namespace ico_pack
