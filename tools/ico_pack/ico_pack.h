// ico_pack: packs PNG images into one Windows icon file (.ico).
//
// Since Windows Vista an icon entry may hold a whole PNG file in place of a bitmap, so the
// images are stored as they are; the directory only needs each one's size and depth, read
// from its IHDR chunk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ico_pack {

using Bytes = std::vector<std::uint8_t>;

struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  unsigned bits_per_pixel = 0;  // bit depth times channels, as the icon directory states it
};

// The header of a PNG file, or nothing (and why, in *error) when the bytes are not a PNG
// whose first chunk is a well-formed IHDR.
std::optional<PngHeader> ReadPngHeader(const Bytes& png, std::string* error);

// The .ico file holding the images in the order given. Fails (empty result, *error says why)
// when one is not a PNG or is larger than 256 pixels a side, the most an entry can state.
Bytes PackIcon(const std::vector<Bytes>& pngs, std::string* error);

}  // namespace ico_pack
