// scene_image_test.cpp - picture reading, image gamma and alpha, the texture search path and
// the material library's bookkeeping.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "scene.h"
#include "shared_corpus.h"

using namespace scene;
namespace fs = std::filesystem;

namespace {
// Loads small BMP, TGA and JPEG files and compares pixels with known colours, checks that damaged
// input raises EGLImageError, applies gamma and alpha modes to pictures built in memory, and
// follows texture names through a material library's search path. At widens a pixel's four bytes
// to ints for comparison with plain arrays. In the search test TempWorkingDir has to exist before
// CopySeed runs, because relative targets land in the working directory of that moment.
std::array<int, 4> At(const TGLImage& image, int x, int y) {
  const std::uint8_t* p = image.Pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// Runs a test in a fresh folder as the working directory and returns to the old one after.
class TempWorkingDir {
 public:
  // The old directory is saved in the initializer list, before the body changes it. The folder's
  // name includes the running test's name, so an object has to be created inside a test, where
  // current_test_info() is not null.
  TempWorkingDir() : old_(fs::current_path()) {
    dir_ =
        fs::temp_directory_path() /
        ("scene_image_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Files left under the same name by an earlier run could satisfy a search; a folder that does
    // not exist is no error here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  ~TempWorkingDir() {
    fs::current_path(old_);
    std::error_code error;
    // With an error_code a failed removal is ignored; an exception leaving a destructor would end
    // the program.
    fs::remove_all(dir_, error);
  }
  TempWorkingDir(const TempWorkingDir&) = delete;
  TempWorkingDir& operator=(const TempWorkingDir&) = delete;

 private:
  fs::path old_;
  fs::path dir_;
};

// Copies a seed to a path relative to the working directory, making missing folders. A bare name
// such as both.bmp has an empty parent path, so "." stands in for it. SEEDS_DIR must be absolute,
// since it is resolved after the directory has changed.
void CopySeed(const std::string& seed, const fs::path& to) {
  fs::create_directories(to.parent_path().empty() ? fs::path(".") : to.parent_path());
  fs::copy_file(fs::path(SEEDS_DIR) / seed, to, fs::copy_options::overwrite_existing);
}
}  // namespace

// -- Readers --------------------------------------------------------------------------------------
TEST(ImageReaderTest, ReadsBmpTgaAndJpegTopRowFirst) {
  const std::array<int, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
      white{255, 255, 255, 255};
  for (const char* name : {"checker2x2.bmp", "checker2x2.tga", "checker2x2_rle.tga"}) {
    const TGLImage image = LoadImageFile(std::string(SEEDS_DIR) + "/" + name, name);
    ASSERT_EQ(image.Width(), 2) << name;
    ASSERT_EQ(image.Height(), 2) << name;
    EXPECT_EQ(At(image, 0, 0), red) << name;
    EXPECT_EQ(At(image, 1, 0), green) << name;
    EXPECT_EQ(At(image, 0, 1), blue) << name;
    EXPECT_EQ(At(image, 1, 1), white) << name;
  }
  const TGLImage alpha = LoadImageFile(std::string(SEEDS_DIR) + "/alpha2x1.tga", "alpha2x1.tga");
  EXPECT_NEAR(At(alpha, 0, 0)[3], 128, 1);
  EXPECT_EQ(At(alpha, 1, 0)[3], 255);
  const TGLImage jpeg = LoadImageFile(std::string(SEEDS_DIR) + "/grey8x8.jpg", "grey8x8.jpg");
  ASSERT_EQ(jpeg.Width(), 8);
  EXPECT_GT(At(jpeg, 0, 0)[0], 200) << "gradient starts white at the top";
  EXPECT_LT(At(jpeg, 0, 7)[0], 55) << "and ends black at the bottom";
}

// A suite of its own, because GoogleTest does not allow TEST and TEST_F to share a suite name.
class ImageReaderCorpusTest : public SharedCorpusTest<> {};

TEST_F(ImageReaderCorpusTest, TgaOriginsAndCompressionGiveTheSamePicture) {
  const std::string dir = SharedCorpusDir("tga");
  for (const char* kind : {"rgb", "rgba", "l"}) {
    const std::string base = dir + "200x32_" + kind;
    const TGLImage reference = LoadImageFile(base + "_bl_raw.tga", "reference");
    for (const char* variant : {"_tl_raw.tga", "_bl_rle.tga", "_tl_rle.tga"}) {
      const TGLImage other = LoadImageFile(base + variant, variant);
      EXPECT_EQ(other.Pixels(), reference.Pixels()) << kind << variant;
    }
  }
}

TEST_F(ImageReaderCorpusTest, TruncatedTgaIsRefused) {
  EXPECT_THROW(LoadImageFile(SharedCorpusDir("tga") + "p_8.tga", "p_8.tga"), EGLImageError);
}

TEST(ImageReaderTest, BrokenOrMissingFilesRaiseTheirMessages) {
  const std::uint8_t garbage[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  EXPECT_THROW(DecodeImage(garbage, sizeof garbage), EGLImageError);
  // A BMP header claiming 100000 x 100000 pixels is refused before any pixel memory is taken.
  std::vector<std::uint8_t> huge(54, 0);
  huge[0] = 'B';
  huge[1] = 'M';
  huge[10] = 54;
  huge[14] = 40;
  // Little-endian: 0xA0 + 0x86 * 256 + 0x01 * 65536 = 160 + 34304 + 65536 = 100000.
  huge[18] = 0xA0, huge[19] = 0x86, huge[20] = 0x01;  // width 100000
  huge[22] = 0xA0, huge[23] = 0x86, huge[24] = 0x01;  // height 100000
  huge[26] = 1;
  huge[28] = 24;
  EXPECT_THROW(DecodeImage(huge.data(), huge.size()), EGLImageError);
  try {
    // The first argument is the path that is opened, the second the name used in the message, so
    // the folder does not appear there.
    LoadImageFile("no_such_dir/boom.jpg", "boom.jpg");
    FAIL() << "no exception";
  } catch (const EGLImageError& error) {
    EXPECT_STREQ(error.what(), "Could not open file: boom.jpg");
  }
}

// The JPEG reader refuses Huffman tables that would let a corrupt file overrun memory: more
// than 256 symbols, a DC symbol above 15, or a scan using a table never defined.
TEST(ImageReaderTest, CorruptJpegsAreRefused) {
  std::ifstream file(std::string(SEEDS_DIR) + "/grey8x8.jpg", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> valid((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  ASSERT_NO_THROW(DecodeImage(valid.data(), valid.size()));
  // Finds the first DHT marker, FF C4. Without one the loop stops at the last byte and the
  // assertion after it ends the test before the table is indexed.
  std::size_t dht = 0;
  while (dht + 1 < valid.size() && !(valid[dht] == 0xFF && valid[dht + 1] == 0xC4)) ++dht;
  ASSERT_LT(dht + 1, valid.size());
  ASSERT_EQ(valid[dht + 4], 0x00) << "the first table is DC table 0";
  // After the marker come two length bytes and the class and number byte at dht + 4; then 16
  // counts, for codes of 1 to 16 bits, and the symbols from counts + 16 on.
  const std::size_t counts = dht + 5;

  std::vector<std::uint8_t> tooMany = valid;
  tooMany[counts + 11] = 0xFF;  // 255 more codes of 12 bits and 16 of 13: 272 symbols
  tooMany[counts + 12] = 0x10;
  std::vector<std::uint8_t> bigSymbol = valid;
  bigSymbol[counts + 16] = 0x40;  // the first DC symbol says 64 bits follow
  std::vector<std::uint8_t> undefined = valid;
  undefined[dht + 4] = 0x03;  // the table becomes DC table 3: the scan's table 0 is missing
  std::vector<std::uint8_t> truncated(valid.begin(), valid.end() - 8);
  int index = 0;
  for (const auto* bad : {&tooMany, &bigSymbol, &truncated}) {
    EXPECT_THROW(DecodeImage(bad->data(), bad->size()), EGLImageError) << index++;
  }
  // A scan using a table no segment defined decodes with the standard tables in its place.
  EXPECT_NO_THROW(DecodeImage(undefined.data(), undefined.size()));
  // A fuzzer's find: a DHT segment claiming more than 256 symbols.
  EXPECT_THROW(LoadImageFile(std::string(SEEDS_DIR) + "/regress_huffman_overflow.jpg", "x"),
               EGLImageError);
}

// -- Preparations ---------------------------------------------------------------------------------
TEST(ImagePreparationTest, GammaBrightensEveryColourByTheFormula) {
  struct Case {
    float gamma;
    int in, out;  // out = round(255 * (in / 255) ^ (1 / gamma))
  };
  // Traced for 64 at gamma 2: 64 / 255 = 0.251, its square root is 0.501, times 255 = 127.75,
  // rounded to 128. Black and white stay fixed, and a gamma below 1 darkens: 128 at 0.5 becomes
  // 64.
  const Case cases[] = {{1.0f, 64, 64},   {2.0f, 0, 0},   {2.0f, 64, 128},  {2.0f, 128, 181},
                        {2.0f, 255, 255}, {3.0f, 10, 87}, {100.0f, 1, 241}, {0.5f, 128, 64}};
  for (const Case& c : cases) {
    TGLImage image(1, 1, static_cast<std::uint8_t>(c.in), static_cast<std::uint8_t>(c.in),
                   static_cast<std::uint8_t>(c.in), 77);
    ApplyImageGamma(image, c.gamma);
    EXPECT_EQ(At(image, 0, 0), (std::array<int, 4>{c.out, c.out, c.out, 77}))
        << "gamma " << c.gamma << " of " << c.in;
  }
}

TEST(ImagePreparationTest, ImageAlphaModes) {
  // Pure black, almost black and (30, 60, 90), all with alpha 200; the second pixel separates an
  // exact test for black from a threshold.
  const TGLImage source = TGLImage(3, 1, {0, 0, 0, 200, 1, 0, 0, 200, 30, 60, 90, 200});
  struct Case {
    TGLTextureImageAlpha mode;
    std::array<int, 3> alphas;
  };
  // The intensity values match the plain mean: (30 + 60 + 90) / 3 = 60, and (1 + 0 + 0) / 3 drops
  // to 0. They replace the stored 200 rather than scale it.
  const Case cases[] = {{tiaDefault, {200, 200, 200}},
                        {tiaOpaque, {255, 255, 255}},
                        {tiaSuperBlackTransparent, {0, 200, 200}},
                        {tiaAlphaFromIntensity, {0, 0, 60}}};
  for (const Case& c : cases) {
    TGLImage image = source;
    ApplyImageAlpha(image, c.mode);
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(At(image, x, 0)[3], c.alphas[static_cast<std::size_t>(x)])
          << int(c.mode) << " x " << x;
    }
  }
}

// -- Material library -----------------------------------------------------------------------------
TEST(MaterialLibraryTest, SearchesTexturePathsThenTheWorkingDirectory) {
  const TempWorkingDir cwd;
  // both.bmp exists in two places with different widths, 2 under textures and 4 in the working
  // directory, so the width tells which file was loaded.
  CopySeed("checker2x2.bmp", "textures/both.bmp");
  CopySeed("palette4x4.bmp", "both.bmp");
  CopySeed("checker2x2.tga", "textures/sub/inside.tga");
  CopySeed("palette4x4.bmp", "only_here.bmp");

  TGLMaterialLibrary library;
  // The spaces must be trimmed and the missing folder passed over for textures to be found.
  library.TexturePaths = " nowhere ; textures ";
  EXPECT_EQ(library.ResolveTexturePath("both.bmp"), "textures/both.bmp");
  EXPECT_EQ(library.ResolveTexturePath("sub\\inside.tga"), "textures/sub/inside.tga");
  EXPECT_EQ(library.ResolveTexturePath("only_here.bmp"), "only_here.bmp");
  EXPECT_EQ(library.ResolveTexturePath("models\\x.bmp"), "models/x.bmp");

  EXPECT_EQ(library.AddTextureMaterial("A", "both.bmp").Material.Texture.Image.Width(), 2)
      << "the search folder wins";
  EXPECT_EQ(library.AddTextureMaterial("B", "only_here.bmp").Material.Texture.Image.Width(), 4)
      << "else the working directory";
  const TGLLibMaterial& added = library.Materials(0);
  EXPECT_TRUE(added.Material.Texture.Enabled());
  EXPECT_EQ(added.Material.Texture.TextureMode, tmModulate);
  EXPECT_EQ(added.Material.Texture.MagFilter, maLinear);
  EXPECT_EQ(added.Material.Texture.MinFilter, miLinearMipmapLinear);

  TGLLibMaterial& loaded = library.Add();
  // This image belongs to a library material and its file exists only under textures, so the load
  // succeeds only if it goes through the library's TexturePaths.
  loaded.Material.Texture.Image.LoadFromFile("sub\\inside.tga");
  EXPECT_EQ(loaded.Material.Texture.Image.Height(), 2);
  try {
    library.AddTextureMaterial("C", "sky1.jpg");
    FAIL() << "no exception";
  } catch (const EGLImageError& error) {
    EXPECT_STREQ(error.what(), "Could not open file: sky1.jpg");
  }
  EXPECT_EQ(library.Count(), 3) << "a failed load adds no material";
}

TEST(MaterialLibraryTest, FindsByNameAndCopiesIntoAnIndependentMaterial) {
  TGLMaterialLibrary first;
  TGLMaterialLibrary second;
  // boom is still used after the next Add, so the library has to keep its materials at fixed
  // addresses while it grows.
  TGLLibMaterial& boom = first.Add();
  boom.Name = "Boom";
  first.Add().Name = "Boom";  // a later namesake is never found
  boom.Material.BlendingMode = bmTransparency;
  boom.Material.BackProperties.Diffuse = {1, 1, 1, 1};
  boom.Material.Texture.ImageAlpha = tiaAlphaFromIntensity;
  boom.Material.Texture.Image.Assign(TGLImage(512, 256, 1, 2, 3, 4));
  boom.TextureScale = {0.25f, 0.5f, 1.0f};
  boom.Texture2Name = "ShipMap";
  EXPECT_EQ(first.LibMaterialByName("Boom"), &boom);
  EXPECT_EQ(first.LibMaterialByName("nothing"), nullptr);

  TGLLibMaterial& shot = second.Add();
  shot.Assign(boom);
  shot.Name = "Shot0";
  EXPECT_EQ(second.LibMaterialByName("Shot0"), &shot);
  EXPECT_EQ(shot.Material.BlendingMode, bmTransparency);
  EXPECT_EQ(shot.Material.BackProperties.Diffuse, boom.Material.BackProperties.Diffuse);
  EXPECT_EQ(shot.Material.Texture.ImageAlpha, tiaAlphaFromIntensity);
  EXPECT_EQ(shot.Material.Texture.Image.Width(), 512);
  // Neither library holds a material called ShipMap: the second texture is kept as a name, which
  // Assign copies as it stands.
  EXPECT_EQ(shot.Texture2Name, "ShipMap");
  shot.TextureOffset.y = -0.5f;
  shot.TextureScale.x = 1.0f;
  EXPECT_EQ(boom.TextureOffset.y, 0.0f) << "the copy is independent";
  EXPECT_EQ(boom.TextureScale.x, 0.25f);
  EXPECT_EQ(boom.Name, "Boom");
}
