// make_bmp_fixtures.cpp - writes the bitmap fixtures of scene_bmp_test: one small file per
// variant Windows programs write, each with its reference picture beside it (NAME.pam, RGBA,
// top row first). The references come from the pictures meant here, never from a reader.
// The files are kept in the repository; run this after changing the set:
//   cmake --build build --target make_bmp_fixtures
//   build/gunner/scene/tests/make_bmp_fixtures gunner/scene/tests/bmp
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Rgba = std::array<std::uint8_t, 4>;

constexpr int kWidth = 7;  // odd: rows need padding, 4-bit rows end on a half byte
constexpr int kHeight = 5;

struct Picture {
  int width = kWidth;
  int height = kHeight;
  std::vector<Rgba> pixels;  // top row first
  Rgba& At(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

class Bytes {
 public:
  void U8(unsigned v) { data.push_back(static_cast<std::uint8_t>(v)); }
  void U16(unsigned v) {
    U8(v & 0xFF);
    U8(v >> 8);
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Append(const std::vector<std::uint8_t>& more) {
    data.insert(data.end(), more.begin(), more.end());
  }
  void PadRow(std::size_t rowStart) {
    while ((data.size() - rowStart) % 4 != 0) U8(0);
  }
  std::vector<std::uint8_t> data;
};

// The colour table of the indexed fixtures. Entry 0 is not black, so that pixels a run-length
// picture skips are told from black ones.
const std::array<Rgba, 8> kPalette{{{10, 20, 30, 255},
                                    {255, 0, 0, 255},
                                    {0, 255, 0, 255},
                                    {0, 0, 255, 255},
                                    {255, 255, 255, 255},
                                    {255, 255, 0, 255},
                                    {0, 255, 255, 255},
                                    {128, 64, 32, 255}}};

struct Layout {
  std::uint32_t infoSize = 40;
  int bits = 8;
  std::uint32_t compression = 0;
  int height = kHeight;                 // negative: top-down
  std::vector<Rgba> palette;            // written as the colour table (any bit count)
  std::uint32_t coloursUsed = 0;        // the header's count; 0 means all 2^bits
  std::vector<std::uint32_t> masks;     // written after a 40-byte header, or inside a larger one
  std::vector<std::uint8_t> pixelData;  // already in file order
};

std::vector<std::uint8_t> WriteBmp(const Layout& layout) {
  const bool core = layout.infoSize == 12;
  const std::size_t entrySize = core ? 3 : 4;
  const std::size_t masksAfter = layout.infoSize == 40 ? layout.masks.size() * 4 : 0;
  const std::size_t offset = 14 + layout.infoSize + masksAfter + layout.palette.size() * entrySize;
  Bytes out;
  out.U8('B');
  out.U8('M');
  out.U32(static_cast<std::uint32_t>(offset + layout.pixelData.size()));
  out.U32(0);
  out.U32(static_cast<std::uint32_t>(offset));
  out.U32(layout.infoSize);
  if (core) {
    out.U16(kWidth);
    out.U16(static_cast<unsigned>(layout.height));
    out.U16(1);
    out.U16(static_cast<unsigned>(layout.bits));
  } else {
    out.U32(kWidth);
    out.U32(static_cast<std::uint32_t>(layout.height));
    out.U16(1);
    out.U16(static_cast<unsigned>(layout.bits));
    out.U32(layout.compression);
    out.U32(static_cast<std::uint32_t>(layout.pixelData.size()));
    out.U32(2835);  // 72 dots an inch
    out.U32(2835);
    out.U32(layout.coloursUsed);
    out.U32(0);
    std::size_t written = 40;
    if (layout.infoSize > 40) {
      for (std::size_t i = 0; i < 4 && written < layout.infoSize; ++i, written += 4) {
        out.U32(i < layout.masks.size() ? layout.masks[i] : 0);
      }
    }
    if (layout.infoSize >= 108) {
      out.U32(0x73524742);  // "sRGB"
      written += 4;
    }
    while (written < layout.infoSize) {
      out.U32(0);
      written += 4;
    }
    if (layout.infoSize == 40) {
      for (std::uint32_t mask : layout.masks) out.U32(mask);
    }
  }
  for (const Rgba& c : layout.palette) {
    out.U8(c[2]);
    out.U8(c[1]);
    out.U8(c[0]);
    if (!core) out.U8(0);
  }
  out.Append(layout.pixelData);
  return out.data;
}

// Rows of a picture given by `value(x, y)` (y from the top), packed `bits` a pixel, in the
// order the file stores them.
template <typename Value>
std::vector<std::uint8_t> PackRows(int bits, bool topDown, Value value) {
  Bytes out;
  for (int row = 0; row < kHeight; ++row) {
    const int y = topDown ? row : kHeight - 1 - row;
    const std::size_t start = out.data.size();
    if (bits < 8) {
      unsigned byte = 0;
      int used = 0;
      for (int x = 0; x < kWidth; ++x) {
        byte = (byte << bits) | value(x, y);
        used += bits;
        if (used == 8) {
          out.U8(byte);
          byte = 0;
          used = 0;
        }
      }
      if (used > 0) out.U8(byte << (8 - used));
    } else {
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t v = value(x, y);
        for (int b = 0; b < bits / 8; ++b) out.U8((v >> (8 * b)) & 0xFF);
      }
    }
    out.PadRow(start);
  }
  return out.data;
}

Picture FromIndices(const std::vector<Rgba>& palette, auto index) {
  Picture picture;
  picture.pixels.resize(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) picture.At(x, y) = palette[index(x, y)];
  return picture;
}

// A 5-, 6- or 4-bit field scaled to 8 bits. The fixtures use only 0, the top bit alone, and
// all bits: 0, 128 + 128 / 2^bits rounded, 255, which every way of widening agrees on.
std::uint8_t Widen(unsigned field, unsigned top) {
  return static_cast<std::uint8_t>((field * 255 + top / 2) / top);
}

void WritePam(const std::string& path, const Picture& picture) {
  std::ofstream file(path, std::ios::binary);
  file << "P7\nWIDTH " << picture.width << "\nHEIGHT " << picture.height
       << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  for (const Rgba& c : picture.pixels) file.write(reinterpret_cast<const char*>(c.data()), 4);
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

struct Fixture {
  std::string name;
  Layout layout;
  Picture reference;
};

std::vector<Rgba> Palette(std::size_t count) {
  return {kPalette.begin(), kPalette.begin() + count};
}

// Indexed pictures: the colour index steps along the row and shifts by two each row down.
void AddIndexed(std::vector<Fixture>& out) {
  const auto index8 = [](int x, int y) { return static_cast<unsigned>((x + 2 * y) % 8); };
  const auto index1 = [](int x, int y) { return static_cast<unsigned>((x + y) % 2); };
  const std::vector<Rgba> two{kPalette[0], kPalette[4]};

  const auto indexed = [&](std::string name, std::uint32_t infoSize, int bits, bool topDown,
                           std::vector<Rgba> palette, std::uint32_t coloursUsed) {
    Layout layout;
    layout.infoSize = infoSize;
    layout.bits = bits;
    layout.height = topDown ? -kHeight : kHeight;
    layout.coloursUsed = coloursUsed;
    const bool one = bits == 1;
    layout.pixelData = one ? PackRows(bits, topDown, index1) : PackRows(bits, topDown, index8);
    Picture reference = one ? FromIndices(two, index1) : FromIndices(Palette(8), index8);
    layout.palette = std::move(palette);
    out.push_back({std::move(name), std::move(layout), std::move(reference)});
  };
  std::vector<Rgba> full16 = Palette(8);
  full16.resize(16, Rgba{0, 0, 0, 255});
  std::vector<Rgba> full256 = Palette(8);
  full256.resize(256, Rgba{0, 0, 0, 255});
  indexed("pal1", 40, 1, false, two, 2);
  indexed("pal4", 40, 4, false, full16, 0);
  indexed("pal8", 40, 8, false, full256, 0);
  indexed("pal8_few_colours", 40, 8, false, Palette(8), 8);  // a table of 8 entries, not 256
  indexed("pal8_topdown", 40, 8, true, Palette(8), 8);
  indexed("pal8_v4", 108, 8, false, Palette(8), 8);
  indexed("pal8_v5", 124, 8, false, Palette(8), 8);
  indexed("pal1_os2", 12, 1, false, two, 0);
  indexed("pal4_os2", 12, 4, false, full16, 0);
  indexed("pal8_os2", 12, 8, false, full256, 0);

  // Indices past the end of the table (6 entries, pixels up to 7) show black.
  indexed("pal8_index_past_table", 40, 8, false, Palette(6), 6);
  auto& past = out.back().reference;
  for (Rgba& c : past.pixels)
    if (c == kPalette[6] || c == kPalette[7]) c = {0, 0, 0, 255};
}

// Run-length pictures: the streams are written code by code, with the picture each one gives.
void AddRunLength(std::vector<Fixture>& out) {
  // 8 bits. Rows in file order, the first at the bottom.
  const std::vector<std::uint8_t> rle8{
      3, 1, 0, 3, 2, 3, 4, 0, 1, 5, 0, 0,  // row 0: run, odd absolute stretch (padded), run, EOL
      7, 2, 0, 0,                          // row 1: a run across the whole row, EOL
      2, 3, 0, 2, 2, 1,                    // row 2: run of two, then a delta 2 right, 1 on
      3, 4, 0, 0,                          // row 3 from x = 4: run of three, EOL
      0, 4, 5, 6, 7, 1, 3, 2, 0, 0,        // row 4: even absolute stretch, run, EOL
      0, 1};                               // end of picture
  const std::array<std::array<unsigned, kWidth>, kHeight> rows8{{{1, 1, 1, 2, 3, 4, 5},
                                                                 {2, 2, 2, 2, 2, 2, 2},
                                                                 {3, 3, 0, 0, 0, 0, 0},
                                                                 {0, 0, 0, 0, 4, 4, 4},
                                                                 {5, 6, 7, 1, 2, 2, 2}}};
  // 4 bits: runs alternate the two nibbles of their byte.
  const std::vector<std::uint8_t> rle4{
      4, 0x12, 0,    3,    0x34, 0x50, 0, 0,  // row 0: run 1 2 1 2, absolute 3 4 5 (two bytes), EOL
      0, 7,    0x12, 0x34, 0x56, 0x70,        // row 1: absolute of seven (four bytes, even) ...
      0, 0,                                   // ... EOL
      1, 0x50, 0,    2,    3,    2,  // row 2: run of one, delta 3 right, 2 on (row 4, x = 4)
      3, 0x67, 0,    0,              // row 4 from x = 4: run 6 7 6, EOL (past the last row)
      0, 1};
  const std::array<std::array<unsigned, kWidth>, kHeight> rows4{{{1, 2, 1, 2, 3, 4, 5},
                                                                 {1, 2, 3, 4, 5, 6, 7},
                                                                 {5, 0, 0, 0, 0, 0, 0},
                                                                 {0, 0, 0, 0, 0, 0, 0},
                                                                 {0, 0, 0, 0, 6, 7, 6}}};
  const auto add = [&](std::string name, int bits, bool topDown,
                       const std::vector<std::uint8_t>& stream,
                       const std::array<std::array<unsigned, kWidth>, kHeight>& rows) {
    Layout layout;
    layout.bits = bits;
    layout.compression = bits == 8 ? 1 : 2;
    layout.height = topDown ? -kHeight : kHeight;
    layout.palette = Palette(8);
    layout.coloursUsed = 8;
    layout.pixelData = stream;
    const auto index = [&](int x, int y) {
      const int row = topDown ? y : kHeight - 1 - y;
      return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
    };
    out.push_back({std::move(name), std::move(layout), FromIndices(Palette(8), index)});
  };
  add("rle8", 8, false, rle8, rows8);
  add("rle8_topdown", 8, true, rle8, rows8);
  add("rle4", 4, false, rle4, rows4);
}

// True-colour pictures.
void AddTrueColour(std::vector<Fixture>& out) {
  const auto colour24 = [](int x, int y) -> Rgba {
    return {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60),
            static_cast<std::uint8_t>((x * y * 13 + 7) % 256), 255};
  };
  // Channel levels for the narrow fields: none, the top bit alone, all.
  const auto level = [](int i) { return static_cast<unsigned>(i % 3); };
  const auto field = [](unsigned lvl, unsigned top) {
    return lvl == 0 ? 0 : lvl == 1 ? (top + 1) / 2 : top;
  };

  const auto add = [&](std::string name, Layout layout, auto value, auto colour) {
    const bool topDown = layout.height < 0;
    layout.pixelData = PackRows(layout.bits, topDown, value);
    Picture reference;
    reference.pixels.resize(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) reference.At(x, y) = colour(x, y);
    out.push_back({std::move(name), std::move(layout), std::move(reference)});
  };

  const auto bgr = [&](int x, int y) {
    const Rgba c = colour24(x, y);
    return static_cast<std::uint32_t>(c[2] | (c[1] << 8) | (c[0] << 16));
  };
  Layout l24;
  l24.bits = 24;
  add("rgb24", l24, bgr, colour24);
  Layout l24pal = l24;
  l24pal.palette = Palette(8);
  l24pal.coloursUsed = 8;
  add("rgb24_with_palette", l24pal, bgr, colour24);
  Layout l24top = l24;
  l24top.height = -kHeight;
  add("rgb24_topdown", l24top, bgr, colour24);
  Layout l24os2 = l24;
  l24os2.infoSize = 12;
  add("rgb24_os2", l24os2, bgr, colour24);

  // 16 bits: 5-5-5 without masks, 5-6-5 and 4-4-4-4 with them.
  const auto levels = [&](int x, int y) {
    return std::array<unsigned, 4>{level(x), level(y), level(x + y), level(x * y + 1)};
  };
  const auto pack = [&](std::array<unsigned, 4> lv, std::array<unsigned, 4> tops,
                        std::array<int, 4> shifts) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      if (tops[static_cast<std::size_t>(i)] != 0)
        v |= field(lv[static_cast<std::size_t>(i)], tops[static_cast<std::size_t>(i)])
             << shifts[static_cast<std::size_t>(i)];
    return v;
  };
  const auto widened = [&](std::array<unsigned, 4> lv, std::array<unsigned, 4> tops) -> Rgba {
    Rgba c{};
    for (std::size_t i = 0; i < 4; ++i)
      c[i] = tops[i] == 0 ? 255 : Widen(field(lv[i], tops[i]), tops[i]);
    return c;
  };
  {
    const std::array<unsigned, 4> tops{31, 31, 31, 0};
    const std::array<int, 4> shifts{10, 5, 0, 0};
    Layout l16;
    l16.bits = 16;
    const auto v = [&](int x, int y) { return pack(levels(x, y), tops, shifts); };
    const auto c = [&](int x, int y) { return widened(levels(x, y), tops); };
    add("rgb16", l16, v, c);
    Layout l16pal = l16;
    l16pal.palette = Palette(8);
    l16pal.coloursUsed = 8;
    add("rgb16_with_palette", l16pal, v, c);
  }
  {
    const std::array<unsigned, 4> tops{31, 63, 31, 0};
    const std::array<int, 4> shifts{11, 5, 0, 0};
    Layout l565;
    l565.bits = 16;
    l565.compression = 3;
    l565.masks = {0xF800, 0x07E0, 0x001F};
    add(
        "rgb16_565_bitfields", l565, [&](int x, int y) { return pack(levels(x, y), tops, shifts); },
        [&](int x, int y) { return widened(levels(x, y), tops); });
  }
  {
    const std::array<unsigned, 4> tops{15, 15, 15, 15};
    const std::array<int, 4> shifts{8, 4, 0, 12};
    Layout l4444;
    l4444.infoSize = 56;
    l4444.bits = 16;
    l4444.compression = 3;
    l4444.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
    add(
        "rgba16_4444_v3", l4444, [&](int x, int y) { return pack(levels(x, y), tops, shifts); },
        [&](int x, int y) { return widened(levels(x, y), tops); });
  }

  // 32 bits. Without masks the fourth byte is alpha, and a file whose fourth bytes are all
  // zero is opaque.
  Layout l32;
  l32.bits = 32;
  add("rgb32", l32, bgr, colour24);
  Layout l32pal = l32;
  l32pal.palette = Palette(8);
  l32pal.coloursUsed = 8;
  add("rgb32_with_palette", l32pal, bgr, colour24);
  const auto alpha = [](int x, int y) {
    return static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : (x + y) % 3 == 1 ? 128 : 255);
  };
  Layout l32v5;
  l32v5.infoSize = 124;
  l32v5.bits = 32;
  l32v5.compression = 3;
  l32v5.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  add(
      "rgba32_v5", l32v5,
      [&](int x, int y) { return bgr(x, y) | (static_cast<std::uint32_t>(alpha(x, y)) << 24); },
      [&](int x, int y) {
        Rgba c = colour24(x, y);
        c[3] = alpha(x, y);
        return c;
      });
  Layout l32rgb = l32;
  l32rgb.compression = 3;
  l32rgb.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};  // red in the low byte
  add(
      "rgb32_bitfields", l32rgb,
      [&](int x, int y) {
        const Rgba c = colour24(x, y);
        return static_cast<std::uint32_t>(c[0] | (c[1] << 8) | (c[2] << 16));
      },
      colour24);
  {
    const std::array<unsigned, 4> tops{1023, 1023, 1023, 0};
    const std::array<int, 4> shifts{20, 10, 0, 0};
    Layout l101010 = l32;
    l101010.infoSize = 108;
    l101010.compression = 3;
    l101010.masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0};
    add(
        "rgb32_101010_v4", l101010, [&](int x, int y) { return pack(levels(x, y), tops, shifts); },
        [&](int x, int y) { return widened(levels(x, y), tops); });
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_bmp_fixtures FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<Fixture> fixtures;
  AddIndexed(fixtures);
  AddRunLength(fixtures);
  AddTrueColour(fixtures);
  for (const Fixture& f : fixtures) {
    WriteFile(folder + "/" + f.name + ".bmp", WriteBmp(f.layout));
    WritePam(folder + "/" + f.name + ".pam", f.reference);
  }
  std::printf("%zu fixtures written to %s\n", fixtures.size(), folder.c_str());
  return 0;
}
