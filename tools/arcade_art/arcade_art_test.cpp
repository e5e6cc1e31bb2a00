// arcade_art_test.cpp - the TGA writer and the art set, checked through an independent decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "pictures.h"
#include "tga.h"

namespace {

using art::Image8;
using art::TgaFormat;
using Bytes = std::vector<std::uint8_t>;

// ---- A reference decoder, written from the file format, not from the writer --------------

struct Decoded {
  // As stored in the header: 2 is raw true colour, 10 is run-length encoded true colour.
  int type = 0;
  int depth = 0;
  int descriptor = 0;
  Image8 image;  // top row first, RGBA (alpha 255 for 24-bit files)
};

// Little-endian, low byte first: the bytes 150, 0 give 150 and 1, 2 give 513. Reading past the end
// throws through at().
int U16(const Bytes& b, std::size_t at) { return b.at(at) | (b.at(at + 1) << 8); }

// Works in two passes: the pixel data is first expanded to a flat stream in file order, then each
// pixel is moved to its top-first place with its channels reordered. Keeping the passes apart lets
// raw and run-length files share the second one.
Decoded Decode(const Bytes& file) {
  Decoded out;
  EXPECT_GE(file.size(), 18u);
  EXPECT_EQ(file[0], 0) << "image-ID length";
  EXPECT_EQ(file[1], 0) << "colour-map type";
  out.type = file[2];
  out.depth = file[16];
  out.descriptor = file[17];
  Image8& img = out.image;
  img.width = U16(file, 12);
  img.height = U16(file, 14);
  const int bpp = out.depth / 8;
  const std::size_t n = static_cast<std::size_t>(img.width) * img.height;

  std::vector<std::uint8_t> stream;  // pixels in file order, bpp bytes each
  std::size_t at = 18;
  if (out.type == 2) {
    stream.assign(file.begin() + 18, file.begin() + 18 + static_cast<std::ptrdiff_t>(n * bpp));
    at += n * bpp;
  } else {
    // The low seven bits of a packet's header hold the pixel count less one, and the high bit
    // marks a run. So 255 repeats one stored pixel 128 times, while 2 is followed by three
    // separate pixels.
    while (stream.size() < n * bpp) {
      const int h = file.at(at++);
      const int count = (h & 0x7F) + 1;
      EXPECT_LE(count, 128);
      for (int k = 0; k < count; ++k) {
        // A run rereads the same pixel for every k; a literal packet steps on by bpp bytes. The
        // position itself moves only after the packet, by one pixel or by count pixels.
        const std::size_t from = h >= 128 ? at : at + static_cast<std::size_t>(k * bpp);
        for (int c = 0; c < bpp; ++c) stream.push_back(file.at(from + c));
      }
      at += h >= 128 ? bpp : static_cast<std::size_t>(count * bpp);
    }
    // The loop stops only between packets, so a last packet that is too long leaves the stream
    // larger than the picture.
    EXPECT_EQ(stream.size(), n * bpp) << "a packet ran past the last pixel";
  }
  EXPECT_EQ(at, file.size()) << "trailing or missing bytes";

  // Filling with 255 first makes 24-bit pictures opaque, since the loop below writes alpha only
  // for four-byte pixels.
  img.rgba.assign(n * 4, 255);
  const bool topFirst = (out.descriptor & 0x20) != 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int fileRow = static_cast<int>(i) / img.width;
    const int x = static_cast<int>(i) % img.width;
    // Without the top-first bit, file row 0 is the picture's bottom row: at height 5 it lands on y
    // = 4.
    const int y = topFirst ? fileRow : img.height - 1 - fileRow;
    std::uint8_t* p = img.Pixel(x, y);
    // The file stores blue, green, red, so the first and third bytes trade places.
    p[0] = stream[i * bpp + 2];
    p[1] = stream[i * bpp + 1];
    p[2] = stream[i * bpp + 0];
    if (bpp == 4) p[3] = stream[i * bpp + 3];
  }
  return out;
}

Bytes ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps the bytes untranslated. A file that can't be opened comes back as an empty
  // vector.
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Image8 MakeImage(int w, int h, std::uint8_t fill = 0) {
  Image8 img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<std::size_t>(w) * h * 4, fill);
  return img;
}

// A picture that exercises the encoder: runs longer than a packet, runs that cross row
// ends, more than 128 different pixels in a row, lone pixels and varying alpha.
Image8 TestPattern() {
  // At 150 pixels wide, the all-different row alone exceeds the 128 pixels one packet can hold.
  Image8 img = MakeImage(150, 5);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      std::uint8_t* p = img.Pixel(x, y);
      if (y == 0 || y == 1 || (y == 2 && x < 20)) {  // 320 equal pixels across two row ends
        p[0] = 10, p[1] = 20, p[2] = 30, p[3] = 255;
      } else if (y == 3) {  // all different
        p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(255 - x), p[2] = 7,
        p[3] = static_cast<std::uint8_t>(x * 3);
      } else {  // pairs, lone pixels and alpha-only differences
        // Pixels 0 and 1 differ in alpha alone, while 4 and 5 match fully. The same row therefore
        // splits into different runs at 24 and at 32 bits.
        p[0] = static_cast<std::uint8_t>(x / 2), p[1] = 1, p[2] = 2, p[3] = static_cast<std::uint8_t>(x % 3 == 0 ? 0 : 128);
      }
    }
  }
  return img;
}

// ---- The writer ------------------------------------------------------------------------

TEST(TgaWriter, EveryFormatDecodesToTheSamePixelsWithTheRightHeader) {
  const Image8 source = TestPattern();
  for (const TgaFormat format : {TgaFormat{24, false}, TgaFormat{24, true}, TgaFormat{32, false}, TgaFormat{32, true}}) {
    SCOPED_TRACE(std::to_string(format.bits) + (format.rle ? " rle" : " raw"));
    const Decoded d = Decode(art::EncodeTga(source, format));
    EXPECT_EQ(d.type, format.rle ? 10 : 2);
    EXPECT_EQ(d.depth, format.bits);
    EXPECT_EQ(d.descriptor, format.bits == 32 ? 8 : 0) << "bottom-left origin, alpha bits";
    ASSERT_EQ(d.image.width, source.width);
    ASSERT_EQ(d.image.height, source.height);
    Image8 expected = source;
    if (format.bits == 24) {
      // A 24-bit file has no room for alpha, so the decoder's 255 is what must come back.
      for (std::size_t i = 3; i < expected.rgba.size(); i += 4) expected.rgba[i] = 255;
    }
    EXPECT_EQ(d.image.rgba, expected.rgba);
  }
}

TEST(TgaWriter, StoresTheBottomRowFirstInBlueGreenRedOrder) {
  Image8 img = MakeImage(2, 2);
  const std::uint8_t bottomLeft[4] = {200, 100, 50, 77};
  // Row 1 is the lower of the two, so this pixel must be the first one after the 18-byte header.
  std::copy(bottomLeft, bottomLeft + 4, img.Pixel(0, 1));
  const Bytes file = art::EncodeTga(img, {32, false});
  ASSERT_EQ(file.size(), 18u + 16u);
  EXPECT_EQ(Bytes(file.begin() + 18, file.begin() + 22), (Bytes{50, 100, 200, 77}));
}

TEST(TgaWriter, RunsSpanRowEndsAndSplitAt128Pixels) {
  // 301 equal pixels in rows of 7: runs of 128, 128 and 45, each one header plus one pixel.
  const Image8 flat = MakeImage(7, 300 / 7 + 1, 9);  // 301 pixels
  const Bytes file = art::EncodeTga(flat, {24, true});
  EXPECT_EQ(file.size(), 18u + 3u * 4u);
  // A run's header is 128 plus its length less one, hence length + 127: 255 for 128 pixels and 172
  // for 45. Headers lie four bytes apart, each followed by one three-byte pixel.
  EXPECT_EQ(file[18], 128 + 127);
  EXPECT_EQ(file[22], 128 + 127);
  EXPECT_EQ(file[26], 45 + 127);
}

// ---- The art set -------------------------------------------------------------------------

struct Expected {
  const char* name;
  int size;
  int type;
  int depth;
  bool sprite;  // alpha 0 round the border, something opaque inside
};

class ArtSet : public ::testing::Test {
 protected:
  // The set is painted once for the whole suite, and the tests share it through the static folder.
  // The process id keeps runs at the same time apart, and the removal clears what an earlier
  // process with the same id may have left.
  static void SetUpTestSuite() {
    folder_ = std::filesystem::temp_directory_path() / ("arcade_art_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    art::WriteArtSet(folder_);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }
  static std::filesystem::path folder_;
};
std::filesystem::path ArtSet::folder_;

TEST_F(ArtSet, WritesEveryFileTheGameLoadsAtItsSizeAndFormat) {
  const Expected expected[] = {
      {"bg2.tga", 1024, 10, 24, false},    {"char.tga", 64, 2, 32, true},       {"ch_0.tga", 44, 2, 32, true},
      {"ch_1.tga", 44, 2, 32, true},       {"ch_2.tga", 64, 2, 32, true},       {"monst_0.tga", 128, 10, 32, true},
      {"monst_1.tga", 128, 10, 32, true},  {"monst_2.tga", 128, 10, 32, true},  {"monst_3.tga", 128, 10, 32, true},
      {"monst_4.tga", 128, 10, 32, true},  {"fireball.tga", 32, 2, 24, false}, {"expl.tga", 128, 10, 32, true},
      {"smoke.tga", 128, 2, 32, true},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const Bytes file = ReadFile(folder_ / e.name);
    ASSERT_FALSE(file.empty());
    const Decoded d = Decode(file);
    EXPECT_EQ(d.type, e.type);
    EXPECT_EQ(d.depth, e.depth);
    EXPECT_EQ(d.image.width, e.size);
    EXPECT_EQ(d.image.height, e.size);
    // The ground and the fireball are 24-bit, so their decoded alpha is 255 throughout and the
    // border check can't apply.
    if (!e.sprite) continue;
    // Rotated and scaled quads must never show their edges, and the layer must not be empty.
    const int last = e.size - 1;
    int opaque = 0;
    for (int y = 0; y <= last; ++y) {
      for (int x = 0; x <= last; ++x) {
        const std::uint8_t alpha = d.image.Pixel(x, y)[3];
        if (x == 0 || y == 0 || x == last || y == last) {
          EXPECT_EQ(alpha, 0) << x << "," << y;
        }
        if (alpha >= 128) ++opaque;
      }
    }
    // Half a percent of the area, in whole numbers: a 64-pixel sprite needs more than 20 pixels of
    // alpha 128 or above, a 128-pixel one more than 81.
    EXPECT_GT(opaque, e.size * e.size / 200) << "next to nothing painted";
  }
}

TEST_F(ArtSet, FireballFadesToBlackBecauseItIsAddedToTheScene) {
  const Decoded d = Decode(ReadFile(folder_ / "fireball.tga"));
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, 31}, std::pair{31, 31}}) {
    const std::uint8_t* p = d.image.Pixel(x, y);
    // The bytes are added as ints, so the sum can't wrap and is 0 only when all three channels
    // are.
    EXPECT_EQ(p[0] + p[1] + p[2], 0);
  }
  const std::uint8_t* centre = d.image.Pixel(16, 16);
  EXPECT_GT(centre[0], 230);
  EXPECT_GT(centre[1], 200);
}

TEST_F(ArtSet, RepaintingGivesTheSameBytes) {
  // Lying inside the suite's folder, the second set is removed along with the first.
  const std::filesystem::path again = folder_ / "again";
  art::WriteArtSet(again);
  // The qualifier is needed: inside this test, plain ArtSet names the fixture class and not the
  // function that lists the pictures.
  for (const art::Picture& picture : art::ArtSet()) {
    EXPECT_EQ(ReadFile(again / picture.file), ReadFile(folder_ / picture.file)) << picture.file;
  }
}

}  // namespace
