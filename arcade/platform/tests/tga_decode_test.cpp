// tga_decode_test.cpp - the pure TGA decoder: the real-world corpus against its reference PNGs,
// every refusal kind in the loader's check order, and run-length streams built by hand.
#include <gtest/gtest.h>

#include <stb/stb_image.h>  // its implementation: stb_png.cpp

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "shared_corpus.h"
#include "tga_decode.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// File names are appended straight to this path, so it has to end in a separator.
const std::string kCorpus = SharedCorpusDir("tga");

Bytes ReadCorpus(const std::string& name) {
  std::ifstream file(kCorpus + name, std::ios::binary);
  // The check is non-fatal: a file that can't be opened is reported by name and yields no bytes.
  // Decoding then gives a ShortHeader refusal, so the calling test goes on and fails at its own
  // checks too.
  EXPECT_TRUE(file) << name;
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// An 18-byte header followed by `data`, as the game's art tools write it.
Bytes Tga(std::uint8_t type, std::uint16_t width, std::uint16_t height, std::uint8_t depth, const Bytes& data,
          std::uint8_t colourMapType = 0, std::uint8_t descriptor = 0) {
  // The leading 0 is the image-ID length, so `data` starts right at byte 18. Width and height go
  // in low byte first: a width of 257 is stored as 1, 1.
  Bytes file = {0, colourMapType, type, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8), depth, descriptor};
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// Lays `count` copies of the pixel end to end; a count of 0 gives an empty vector.
Bytes Repeat(const Bytes& pixel, std::size_t count) {
  Bytes bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.insert(bytes.end(), pixel.begin(), pixel.end());
  return bytes;
}

// gtest parameter names from a case's description.
std::string CaseName(std::string text) {
  // gtest accepts only letters, digits and underscores here, so "type 0" becomes "type_0". Names
  // must also be unique within a suite: two descriptions that differ only in punctuation or
  // spacing would collide.
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

// The reference points into `result`, so a caller that passes a temporary has to copy the image
// within the same statement, as the tests below do by storing a TgaImage by value. Where a
// reference is kept, the result itself is a named variable.
const TgaImage& Image(const TgaDecodeResult& result) {
  // Static because a reference to it is returned. After a refusal the caller gets this default
  // image, and its own comparisons run without touching a null pointer.
  static const TgaImage none;
  const auto* image = std::get_if<TgaImage>(&result);
  // The streamed text is evaluated only when the check fails, that is when the variant holds a
  // refusal, so std::get doesn't throw on a good image.
  EXPECT_NE(image, nullptr) << "refused as kind " << static_cast<int>(std::get<TgaRefusal>(result));
  return image ? *image : none;
}

// -- The corpus: raw and run-length files of the same picture against its PNG --------------------
struct CorpusPicture {
  const char* mode;    // rgb or rgba
  const char* origin;  // bl (stored bottom row first) or tl
};

class CorpusPictureTest : public SharedCorpusTest<::testing::TestWithParam<CorpusPicture>> {};

// The two encodings are first compared with each other, then the raw image alone is compared with
// the PNG; together that covers both files.
TEST_P(CorpusPictureTest, RawAndRleMatchTheReferenceInStoredRowOrder) {
  const auto [mode, origin] = GetParam();
  const std::string stem = std::string("200x32_") + mode + "_" + origin;
  const TgaDecodeResult raw = DecodeTga(ReadCorpus(stem + "_raw.tga"));
  const TgaDecodeResult rle = DecodeTga(ReadCorpus(stem + "_rle.tga"));
  const TgaImage& image = Image(raw);
  // These are fatal checks because the row arithmetic below is built on 200 by 32 and on this
  // pixel size.
  ASSERT_EQ(image.width, 200);
  ASSERT_EQ(image.height, 32);
  ASSERT_EQ(image.bytesPerPixel, std::string(mode) == "rgba" ? 4 : 3);
  EXPECT_EQ(image.pixels, Image(rle).pixels);

  int w = 0, h = 0, channels = 0;
  // The last argument makes stb_image return as many channels as the decoded TGA has, whatever the
  // PNG holds, so the row sizes agree. The deleter frees the buffer even when a fatal check leaves
  // the test early.
  const std::unique_ptr<stbi_uc, void (*)(void*)> png(
      stbi_load((kCorpus + "200x32_" + mode + ".png").c_str(), &w, &h, &channels, image.bytesPerPixel),
      stbi_image_free);
  ASSERT_TRUE(png);
  ASSERT_EQ(w, 200);
  ASSERT_EQ(h, 32);
  // The PNG is top row first; a bottom-left file stores its bottom row first and keeps that order.
  const bool flipped = std::string(origin) == "bl";
  // 600 bytes for rgb, 800 for rgba.
  const std::size_t rowBytes = std::size_t{200} * image.bytesPerPixel;
  for (std::size_t row = 0; row < 32; ++row) {
    // For a bottom-left file stored row 0 is compared with PNG row 31, and stored row 31 with PNG
    // row 0.
    const std::size_t pngRow = flipped ? 31 - row : row;
    const Bytes expected(png.get() + pngRow * rowBytes, png.get() + (pngRow + 1) * rowBytes);
    const Bytes actual(image.pixels.begin() + row * rowBytes, image.pixels.begin() + (row + 1) * rowBytes);
    ASSERT_EQ(actual, expected) << "stored row " << row;
  }
}

std::vector<CorpusPicture> CorpusPictures() {
  return {CorpusPicture{"rgb", "bl"}, CorpusPicture{"rgb", "tl"}, CorpusPicture{"rgba", "bl"},
          CorpusPicture{"rgba", "tl"}};
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusPictureTest, ::testing::ValuesIn(CorpusPictures()),
    [](const auto& info) { return std::string(info.param.mode) + "_" + info.param.origin; });

class TgaDecodeCorpus : public SharedCorpusTest<> {};

TEST_F(TgaDecodeCorpus, OriginBitsDoNotReorderRows) {
  // The same packets under three different origin corners (and an extension area after them).
  const TgaImage reference = Image(DecodeTga(ReadCorpus("rgb32rle.tga")));
  EXPECT_EQ(reference.width, 199);
  EXPECT_EQ(reference.height, 199);
  EXPECT_EQ(reference.bytesPerPixel, 4);
  for (const char* name : {"rgb32rle_top_right.tga", "rgb32rle_bottom_right.tga"})
    EXPECT_EQ(Image(DecodeTga(ReadCorpus(name))).pixels, reference.pixels) << name;
}

TEST_F(TgaDecodeCorpus, ImageIdBytesAreTakenAsPixelData) {
  // The decoder doesn't skip the ID field: pixel data is taken from byte 18 whatever the length
  // byte says. The six ID bytes therefore become the first two pixels. Bytes 18, 19 and 20 are
  // blue, green and red, hence the reversed indices in the checks.
  const Bytes file = ReadCorpus("tga_id_field.tga");  // image-ID length 6
  const TgaImage image = Image(DecodeTga(file));
  // Fatal, since the lines after it index into the pixels.
  ASSERT_EQ(image.pixels.size(), 100u * 100u * 3u);
  EXPECT_EQ(image.pixels[0], file[20]);
  EXPECT_EQ(image.pixels[1], file[19]);
  EXPECT_EQ(image.pixels[2], file[18]);
}

struct CorpusRefusal {
  const char* file;
  TgaRefusal kind;
};

class CorpusRefusalTest : public SharedCorpusTest<::testing::TestWithParam<CorpusRefusal>> {};

TEST_P(CorpusRefusalTest, IsRefused) {
  const TgaDecodeResult result = DecodeTga(ReadCorpus(GetParam().file));
  // Has to be fatal: std::get on the other alternative would throw.
  ASSERT_TRUE(std::holds_alternative<TgaRefusal>(result));
  EXPECT_EQ(std::get<TgaRefusal>(result), GetParam().kind);
}

std::vector<CorpusRefusal> CorpusRefusals() {
  return {
        // Greyscale (3, 11) and colour-mapped (1, 9) files fail the image-type check first.
        CorpusRefusal{"1x1_l_bl_raw.tga", TgaRefusal::WrongType},
        CorpusRefusal{"200x32_l_tl_rle.tga", TgaRefusal::WrongType},
        CorpusRefusal{"200x32_la_bl_raw.tga", TgaRefusal::WrongType},
        CorpusRefusal{"la.tga", TgaRefusal::WrongType},
        CorpusRefusal{"cross_scan_line.tga", TgaRefusal::WrongType},
        CorpusRefusal{"200x32_p_bl_raw.tga", TgaRefusal::WrongType},
        CorpusRefusal{"200x32_p_tl_rle.tga", TgaRefusal::WrongType},
        CorpusRefusal{"p_16.tga", TgaRefusal::WrongType},
        CorpusRefusal{"p_8.tga", TgaRefusal::WrongType},  // a bare header
        CorpusRefusal{"cross_scan_line_truncated.tga", TgaRefusal::WrongType},
        CorpusRefusal{"rgba16.tga", TgaRefusal::WrongDepth}};
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRefusalTest, ::testing::ValuesIn(CorpusRefusals()),
    [](const auto& info) { return CaseName(info.param.file); });

TEST_F(TgaDecodeCorpus, TruncatedPixelDataIsShort) {
  // These files end in a 26-byte footer; cut anywhere inside the pixel or packet data.
  for (const char* name : {"200x32_rgb_bl_raw.tga", "200x32_rgba_tl_raw.tga", "200x32_rgb_bl_rle.tga",
                           "200x32_rgba_tl_rle.tga"}) {
    const Bytes file = ReadCorpus(name);
    // Also keeps the unsigned subtraction below from wrapping around, and leaves at least one byte
    // of data after the header.
    ASSERT_GT(file.size(), std::size_t{18 + 26}) << name << ": too short for a header and a footer";
    const std::size_t dataEnd = file.size() - 26;
    // The cuts leave the header alone, the header and one byte, about half the data, and
    // everything but the last byte.
    for (const std::size_t cut : {std::size_t{18}, std::size_t{19}, (18 + dataEnd) / 2, dataEnd - 1}) {
      const TgaDecodeResult result = DecodeTga(std::span(file).first(cut));
      ASSERT_TRUE(std::holds_alternative<TgaRefusal>(result)) << name << " cut at " << cut;
      EXPECT_EQ(std::get<TgaRefusal>(result), TgaRefusal::ShortData) << name << " cut at " << cut;
    }
    // With the footer removed and the data whole, the file decodes. This shows that the refusal at
    // dataEnd - 1 comes from the one missing byte and not from the missing footer.
    EXPECT_TRUE(std::holds_alternative<TgaImage>(DecodeTga(std::span(file).first(dataEnd)))) << name;
  }
}

// -- Refusals in the loader's order --------------------------------------------------------------
struct Refusal {
  const char* what;
  Bytes file;
  TgaRefusal kind;
};

// Enough data for a 1 by 1 image of up to 24 bits, so the refusals of such cases below come from
// the header and not from missing bytes.
const Bytes kPixel24 = {1, 2, 3};

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, IsRefusedWithItsKind) {
  const TgaDecodeResult result = DecodeTga(GetParam().file);
  ASSERT_TRUE(std::holds_alternative<TgaRefusal>(result)) << GetParam().what;
  EXPECT_EQ(std::get<TgaRefusal>(result), GetParam().kind) << GetParam().what;
}

std::vector<Refusal> Refusals() {
  // Rows named "before" carry several faults at once, and the kind reported shows which check ran
  // first: type, then colour map, then depth, then size. The 65535 by 65535 rows promise
  // 17,179,344,900 bytes, more than 32 bits can count, and must be refused from the few bytes
  // present. In the last row 0x02 announces three pixels, or 9 bytes, and 8 follow: it is refused
  // although the two pixels the image needs are there.
  return {
        Refusal{"empty file", {}, TgaRefusal::ShortHeader},
        Refusal{"17 header bytes", Bytes(17, 0), TgaRefusal::ShortHeader},
        Refusal{"type 3 before colour map and depth", Tga(3, 1, 1, 16, kPixel24, 1), TgaRefusal::WrongType},
        Refusal{"type 0", Tga(0, 1, 1, 24, kPixel24), TgaRefusal::WrongType},
        Refusal{"colour map before depth", Tga(2, 1, 1, 16, kPixel24, 1),
                TgaRefusal::ColourMapped},
        Refusal{"type 10 with a colour map", Tga(10, 1, 1, 24, {0x80, 1, 2, 3}, 1), TgaRefusal::ColourMapped},
        Refusal{"depth 16", Tga(2, 1, 1, 16, kPixel24), TgaRefusal::WrongDepth},
        Refusal{"depth 8 before width 0", Tga(10, 0, 1, 8, kPixel24), TgaRefusal::WrongDepth},
        Refusal{"width 0", Tga(2, 0, 5, 24, kPixel24), TgaRefusal::ShortData},
        Refusal{"height 0", Tga(10, 5, 0, 32, {0x80, 1, 2, 3, 4}), TgaRefusal::ShortData},
        Refusal{"raw one byte short", Tga(2, 2, 1, 24, {1, 2, 3, 4, 5}), TgaRefusal::ShortData},
        Refusal{"raw 65535x65535 promise", Tga(2, 65535, 65535, 32, kPixel24), TgaRefusal::ShortData},
        Refusal{"rle 65535x65535 promise", Tga(10, 65535, 65535, 32, {0xFF, 1, 2, 3, 4}), TgaRefusal::ShortData},
        // Two 128-pixel runs of 4 bytes fill 256 pixels at best: 257 cannot come from 10 bytes.
        Refusal{"rle promise just beyond the densest runs",
                Tga(10, 257, 1, 32, {0xFF, 1, 2, 3, 4, 0xFF, 1, 2, 3, 4}), TgaRefusal::ShortData},
        Refusal{"rle stream ends between packets", Tga(10, 3, 1, 24, {0x81, 1, 2, 3}), TgaRefusal::ShortData},
        Refusal{"rle run without its pixel", Tga(10, 2, 1, 24, {0x80, 1, 2, 3, 0x80, 1}), TgaRefusal::ShortData},
        Refusal{"rle raw packet reads past the data", Tga(10, 2, 1, 24, {0x02, 1, 2, 3, 4, 5, 6, 7, 8}),
                TgaRefusal::ShortData}};
}

INSTANTIATE_TEST_SUITE_P(Built, RefusalTest, ::testing::ValuesIn(Refusals()),
    [](const auto& info) { return CaseName(info.param.what); });

// -- Run-length streams --------------------------------------------------------------------------
struct Stream {
  const char* what;
  std::uint16_t width, height;
  std::uint8_t depth;
  // Packet bytes as in the file, so the colours are blue, green, red, the reverse of `expected`.
  Bytes packets;
  Bytes expected;  // RGB(A), stored row order
};

class StreamTest : public ::testing::TestWithParam<Stream> {};

TEST_P(StreamTest, DecodesToTheExpectedPixels) {
  const Stream& s = GetParam();
  // Type 10 selects run-length decoding. The image is copied because the decode result is a
  // temporary.
  const TgaImage image = Image(DecodeTga(Tga(10, s.width, s.height, s.depth, s.packets)));
  EXPECT_EQ(image.width, s.width);
  EXPECT_EQ(image.height, s.height);
  EXPECT_EQ(image.pixels, s.expected) << s.what;
}

std::vector<Stream> Streams() {
  // A packet's first byte holds its kind in the top bit and its pixel count less one in the other
  // seven. In the first row 0x83 is a run of four: three pixels fill row 0 and the fourth opens
  // row 1, then 0x01 brings two literal pixels, making the six of a 3 by 2 image. Clipping applies
  // to packets whose own bytes are all present; compare the refused raw packet above. The
  // 256-pixel row is the accepted neighbour of the refused 257-pixel one.
  return {
        Stream{"a run of 4 crosses the end of a 3 pixel row",
               3, 2, 24,
               {0x83, 10, 20, 30, 0x01, 1, 2, 3, 4, 5, 6},
               {30, 20, 10, 30, 20, 10, 30, 20, 10, 30, 20, 10, 3, 2, 1, 6, 5, 4}},
        Stream{"a raw packet crosses the row end, alpha kept fourth", 1, 2, 32,
               {0x01, 1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 4, 7, 6, 5, 8}},
        Stream{"bytes after the last packet are ignored", 1, 1, 24, {0x80, 1, 2, 3, 0x80, 9}, {3, 2, 1}},
        Stream{"a run of 128 over a 2-pixel image is clipped", 2, 1, 24, {0xFF, 1, 2, 3}, {3, 2, 1, 3, 2, 1}},
        Stream{"two runs of 128 exactly fill the densest possible image", 256, 1, 32,
               {0xFF, 1, 2, 3, 4, 0xFF, 1, 2, 3, 4}, Repeat({3, 2, 1, 4}, 256)},
        Stream{"a raw packet past the image end is clipped", 1, 1, 32, {0x01, 1, 2, 3, 4, 5, 6, 7, 8},
               {3, 2, 1, 4}}};
}

INSTANTIATE_TEST_SUITE_P(Built, StreamTest, ::testing::ValuesIn(Streams()),
    [](const auto& info) { return CaseName(info.param.what); });

}  // namespace
