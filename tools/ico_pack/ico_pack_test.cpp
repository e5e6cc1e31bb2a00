/*
 * Tests the packer on small made-up PNGs that carry just the fields it reads. Png builds such an
 * image, and Le16 and Le32 read numbers back out of the finished icon independently of the
 * packer's own helpers. One test walks the directory and follows each entry to its bytes; the
 * other feeds in unusable input and expects an empty result together with a message.
 */
#include "ico_pack.h"

#include <gtest/gtest.h>

namespace {

using ico_pack::Bytes;

// Puts the highest byte first, as PNG stores its numbers.
void Put32(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A PNG as far as the packer reads it: signature, IHDR, then some bytes standing for the rest.
Bytes Png(std::uint32_t width, std::uint32_t height, std::uint8_t depth = 8, std::uint8_t colour = 6,
          std::size_t tail = 5) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Put32(b, 13);
  Put32(b, 0x49484452);
  Put32(b, width);
  Put32(b, height);
  for (std::uint8_t v : {depth, colour, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}}) b.push_back(v);
  Put32(b, 0);  // CRC, not checked
  // The filler depends on the width, so the images differ in content and an entry pointing at the
  // wrong one fails the byte comparison.
  for (std::size_t i = 0; i < tail; ++i) b.push_back(static_cast<std::uint8_t>(i * 7 + width));
  return b;
}

unsigned Le16(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t Le32(const Bytes& b, std::size_t at) { return Le16(b, at) | std::uint32_t{Le16(b, at + 2)} << 16; }

TEST(IcoPack, DirectoryDescribesEachImageAndPointsAtItsBytes) {
  // The images vary in size, depth, colour type and length, so that swapped fields or a fixed
  // stride between images would show.
  const std::vector<Bytes> pngs = {Png(16, 16), Png(256, 256, 8, 6, 40), Png(48, 32, 4, 3, 1),
                                   Png(32, 32, 16, 2)};
  std::string error;
  const Bytes ico = ico_pack::PackIcon(pngs, &error);
  ASSERT_FALSE(ico.empty()) << error;
  EXPECT_EQ(Le16(ico, 0), 0u);
  EXPECT_EQ(Le16(ico, 2), 1u);
  // Fatal on a mismatch, because the loop below reads one entry per input image.
  ASSERT_EQ(Le16(ico, 4), pngs.size());

  struct Want { unsigned width_byte, height_byte, bpp; };
  // 256 does not fit the byte and is written as 0; depth times channels per colour type.
  const Want want[] = {{16, 16, 32}, {0, 0, 32}, {48, 32, 4}, {32, 32, 48}};
  // The first image is expected at 6 + 16 * 4 = 70. It is 38 bytes long, so the second should
  // start at 108.
  std::size_t next = 6 + 16 * pngs.size();
  for (std::size_t i = 0; i < pngs.size(); ++i) {
    const std::size_t e = 6 + 16 * i;
    SCOPED_TRACE(i);
    EXPECT_EQ(ico[e], want[i].width_byte);
    EXPECT_EQ(ico[e + 1], want[i].height_byte);
    EXPECT_EQ(ico[e + 2], 0);
    EXPECT_EQ(Le16(ico, e + 4), 1u);
    EXPECT_EQ(Le16(ico, e + 6), want[i].bpp);
    const std::uint32_t size = Le32(ico, e + 8), offset = Le32(ico, e + 12);
    EXPECT_EQ(size, pngs[i].size());
    EXPECT_EQ(offset, next);  // entries follow one another without gaps
    // Has to stop the test on failure, as the next line forms iterators from these two numbers.
    ASSERT_LE(offset + size, ico.size());
    EXPECT_EQ(Bytes(ico.begin() + offset, ico.begin() + offset + size), pngs[i]);
    next = offset + size;
  }
  // Nothing may follow the last image.
  EXPECT_EQ(next, ico.size());
}

TEST(IcoPack, RefusesWhatNoIconEntryCanHold) {
  Bytes not_png = Png(16, 16);
  not_png[1] = 'J';
  Bytes other_chunk = Png(16, 16);
  other_chunk[12] = 'g';  // "gHDR"
  Bytes cut = Png(16, 16);
  // Twenty bytes keep the signature, chunk type and width intact, so it is the length check that
  // must refuse this one.
  cut.resize(20);
  // The "not a PNG" case puts a good image first, which shows that one bad image refuses the whole
  // icon.
  const struct {
    const char* name;
    std::vector<Bytes> pngs;
  } cases[] = {
      {"no images", {}},
      {"not a PNG", {Png(16, 16), not_png}},
      {"first chunk not IHDR", {other_chunk}},
      {"cut inside IHDR", {cut}},
      {"wider than 256", {Png(257, 16)}},
      {"taller than 256", {Png(16, 512)}},
      {"empty image", {Png(0, 16)}},
      {"unknown colour type", {Png(16, 16, 8, 5)}},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so a message left by an earlier one cannot satisfy the check
    // below.
    std::string error;
    EXPECT_TRUE(ico_pack::PackIcon(c.pngs, &error).empty()) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
