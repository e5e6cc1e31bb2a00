// scene_bmp_test.cpp - the bitmap reader: one file of every variant Windows programs write,
// each against the reference picture beside it (made by make_bmp_fixtures.cpp, checked once
// against an independent reader), and broken files refused with the reader's messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gl_image_file.h"

using namespace scene;

namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string FixturePath(const std::string& name) {
  return std::string(BMP_FIXTURES_DIR) + "/" + name;
}

// A reference picture: PAM with four 8-bit channels, top row first.
TGLImage ReadPam(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  const std::string text(bytes.begin(), bytes.end());
  const std::size_t end = text.find("ENDHDR\n");
  if (end == std::string::npos) throw std::runtime_error("not a PAM file: " + path);
  std::istringstream header(text.substr(0, end));
  int width = 0, height = 0;
  for (std::string key; header >> key;) {
    if (key == "WIDTH") header >> width;
    if (key == "HEIGHT") header >> height;
  }
  const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(end + 7);
  return TGLImage(width, height, std::vector<std::uint8_t>(start, bytes.end()));
}

// The first pixel where two pictures differ, for a readable failure.
std::string FirstDifference(const TGLImage& got, const TGLImage& want) {
  for (int y = 0; y < want.Height(); ++y) {
    for (int x = 0; x < want.Width(); ++x) {
      const std::uint8_t* g = got.Pixel(x, y);
      const std::uint8_t* w = want.Pixel(x, y);
      if (!std::equal(g, g + 4, w)) {
        std::ostringstream out;
        out << "pixel (" << x << ", " << y << ") is " << +g[0] << " " << +g[1] << " " << +g[2]
            << " " << +g[3] << ", should be " << +w[0] << " " << +w[1] << " " << +w[2] << " "
            << +w[3];
        return out.str();
      }
    }
  }
  return "";
}

void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  Put16(bytes, at, static_cast<std::uint16_t>(value));
  Put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::string Refusal(const std::vector<std::uint8_t>& bytes, const TGLImageLimits& limits = {}) {
  try {
    DecodeImage(bytes.data(), bytes.size(), "x.bmp", limits);
  } catch (const EGLImageError& error) {
    return error.what();
  }
  return "";
}

}  // namespace

TEST(BmpReaderTest, EveryVariantGivesItsReferencePicture) {
  const char* const fixtures[] = {
      // uncompressed colour tables: 1, 4 and 8 bits, a short table, indices past the table
      // (black), top-down rows, version 4 and 5 headers, OS/2 headers with 3-byte entries
      "pal1", "pal4", "pal8", "pal8_few_colours", "pal8_index_past_table", "pal8_topdown",
      "pal8_v4", "pal8_v5", "pal1_os2", "pal4_os2", "pal8_os2",
      // run-length: runs, absolute stretches (odd ones padded), deltas, early ends of line
      // (skipped pixels take the table's first colour), both row orders
      "rle8", "rle8_topdown", "rle4",
      // true colour: with and without a colour table before the pixels, top-down, OS/2
      "rgb24", "rgb24_with_palette", "rgb24_topdown", "rgb24_os2",
      // bit fields: 5-5-5 by default, 5-6-5 and 4-4-4-4 masks, 10-bit channels
      "rgb16", "rgb16_with_palette", "rgb16_565_bitfields", "rgba16_4444_v3", "rgb32_101010_v4",
      // 32 bits: alpha bytes all zero (opaque), a colour table, a version 5 alpha mask, red in
      // the low byte
      "rgb32", "rgb32_with_palette", "rgba32_v5", "rgb32_bitfields"};
  for (const std::string name : fixtures) {
    SCOPED_TRACE(name);
    const TGLImage reference = ReadPam(FixturePath(name + ".pam"));
    TGLImage image;
    ASSERT_NO_THROW(image = LoadImageFile(FixturePath(name + ".bmp"), name + ".bmp"));
    ASSERT_EQ(image.Width(), reference.Width());
    ASSERT_EQ(image.Height(), reference.Height());
    EXPECT_EQ(FirstDifference(image, reference), "");
  }
}

TEST(BmpReaderTest, BrokenFilesAreRefusedWithTheReadersMessages) {
  using Change = std::function<void(std::vector<std::uint8_t>&)>;
  const auto cutTo = [](std::size_t size) -> Change { return [size](auto& b) { b.resize(size); }; };
  const auto cutBy = [](std::size_t count) -> Change {
    return [count](auto& b) { b.resize(b.size() - count); };
  };
  const auto set16 = [](std::size_t at, std::uint16_t v) -> Change {
    return [=](auto& b) { Put16(b, at, v); };
  };
  const auto set32 = [](std::size_t at, std::uint32_t v) -> Change {
    return [=](auto& b) { Put32(b, at, v); };
  };
  struct Case {
    const char* fixture;
    const char* damage;
    Change change;
    const char* reason;  // nullptr: still read
  };
  // rle8's stream starts at byte 86 (54 of headers, 32 of table); its fifth row is an
  // absolute stretch at stream bytes 26 to 31, after the fourth row's end of line.
  const Case cases[] = {
      {"pal8", "cut inside the file header", cutTo(12), "truncated"},
      {"pal8", "cut inside the information header", cutTo(30), "truncated"},
      {"rgb24", "last row short", cutBy(4), "truncated"},
      {"rgb24", "last row without its padding", cutBy(3), nullptr},
      {"pal8", "two colour planes", set16(26, 2), "bad BMP"},
      {"pal8", "7 bits a pixel", set16(28, 7), "bad bpp"},
      {"pal8", "information header of 41 bytes", set32(14, 41), "unknown BMP"},
      {"rgb24", "pixels inside the headers", set32(10, 40), "bad offset"},
      {"rgb24", "pixels past the end", set32(10, 100000), "bad offset"},
      {"pal8_few_colours", "no room for a colour table", set32(10, 54), "invalid"},
      {"pal8", "bit fields in an 8-bit file", set32(30, 3), "bad BMP"},
      {"rle8", "4-bit run-length coding in an 8-bit file", set32(30, 2), "bad BMP"},
      {"pal8", "JPEG inside", set32(30, 4), "BMP JPEG/PNG"},
      {"rgb16_565_bitfields", "no colour masks",
       [](auto& b) {
         for (std::size_t at : {54, 58, 62}) Put32(b, at, 0);
       },
       "bad masks"},
      {"rgb16_565_bitfields", "a mask wider than the pixel", set32(54, 0x1F800), "bad masks"},
      {"pal8", "no width", set32(18, 0), "picture too large"},
      {"pal8", "height of -2^31", set32(22, 0x80000000u), "picture too large"},
      {"rle8", "cut inside an absolute stretch", cutTo(86 + 29), "truncated"},
      {"rle8", "cut inside a code", cutTo(86 + 27), "truncated"},
      {"rle8", "stream ends between codes, no end of picture", cutTo(86 + 26), nullptr},
      {"rle8", "a run past the end of its row (clipped)", [](auto& b) { b[86] = 200; }, nullptr},
      {"rle8", "a delta past the last row", [](auto& b) { b[86 + 21] = 200; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + ": " + c.damage);
    std::vector<std::uint8_t> bytes = ReadBytes(FixturePath(std::string(c.fixture) + ".bmp"));
    ASSERT_FALSE(bytes.empty());
    c.change(bytes);
    EXPECT_EQ(Refusal(bytes),
              c.reason ? std::string("Invalid image file: x.bmp (") + c.reason + ")" : "");
  }
}

TEST(BmpReaderTest, TheCallersLimitsBoundThePicture) {
  const std::vector<std::uint8_t> rle = ReadBytes(FixturePath("rle8.bmp"));  // 7 x 5
  EXPECT_EQ(Refusal(rle, {7, 35}), "");
  EXPECT_EQ(Refusal(rle, {6, 35}), "Invalid image file: x.bmp (picture too large)");
  EXPECT_EQ(Refusal(rle, {7, 34}), "Invalid image file: x.bmp (picture too large)");
  // A run-length file may rightly be tiny for its size (one end-of-picture code fills it
  // with the first colour), so only the limits stand between a forged header and the memory.
  std::vector<std::uint8_t> forged = rle;
  Put32(forged, 18, 16384);
  Put32(forged, 22, 16384);
  EXPECT_EQ(Refusal(forged), "Invalid image file: x.bmp (picture too large)");
  Put32(forged, 22, 1024);
  EXPECT_EQ(Refusal(forged), "") << "16 million pixels: the game's limit";
  EXPECT_EQ(Refusal(forged, {256, 1 << 14}), "Invalid image file: x.bmp (picture too large)");
}
