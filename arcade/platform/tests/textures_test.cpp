// textures_test.cpp - the Textures unit against a real GL context: what reaches the texture,
// the "TGA File Error" boxes, and the input/output failures that end the program.
#include <GL/gl.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gl_test_window.h"
#include "scratch_folder.h"
#include "textures.h"
#include "vx_system.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Tga(std::uint8_t type, std::uint16_t width, std::uint16_t height, std::uint8_t depth, const Bytes& data,
          std::uint8_t colourMapType = 0) {
  Bytes file = {0, colourMapType, type, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8), depth, 0};
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// A fresh folder, removed with its files afterwards, holding files named the game's way.
class TempDir {
 public:
  // A file's name the way the game spells names, with a backslash.
  std::string Name(const std::string& file) const { return path_.string() + "\\" + file; }

  std::string Write(const std::string& file, const Bytes& bytes) const {
    std::ofstream out(path_ / file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return Name(file);
  }

 private:
  ScratchFolder folder_{"vx_textures_"};
  const std::filesystem::path& path_ = folder_.Path();
};

GLint LevelParameter(GLenum parameter) {
  GLint value = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
  return value;
}

GLint Integer(GLenum parameter) {
  GLint value = -1;
  glGetIntegerv(parameter, &value);
  return value;
}

// -- What an accepted file becomes ---------------------------------------------------------------
struct Upload {
  const char* what;
  Bytes file;
  GLenum format;        // GL_RGB or GL_RGBA, as read back
  bool alpha;           // the texture keeps an alpha channel
  Bytes texels;         // level 0 read back in `format`, rows in stored order
};

class TextureUploadTest : public GfxWindowTest, public ::testing::WithParamInterface<Upload> {};

TEST_P(TextureUploadTest, TexelsAreTheFilesPixelsInStoredOrder) {
  const Upload& u = GetParam();
  TempDir dir;
  const std::string name = dir.Write("art.tga", u.file);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 8);  // whatever the caller had must survive the upload
  GLuint texture = 0;
  ASSERT_TRUE(LoadTGA(name, texture));
  ASSERT_NE(texture, 0u);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Integer(GL_UNPACK_ALIGNMENT), 8);
  EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));

  GLint minFilter = 0, magFilter = 0, envMode = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
  EXPECT_EQ(minFilter, GL_LINEAR);
  EXPECT_EQ(magFilter, GL_LINEAR);
  EXPECT_EQ(envMode, GL_MODULATE);

  if (u.alpha) {
    EXPECT_EQ(LevelParameter(GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
    EXPECT_GT(LevelParameter(GL_TEXTURE_ALPHA_SIZE), 0);
  } else {
    EXPECT_EQ(LevelParameter(GL_TEXTURE_ALPHA_SIZE), 0);
  }
  Bytes texels(u.texels.size(), 0xEE);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, u.format, GL_UNSIGNED_BYTE, texels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  EXPECT_EQ(texels, u.texels);
}

std::vector<Upload> Uploads() {
  return {
        Upload{"raw32_keeps_alpha", Tga(2, 2, 2, 32, {1, 2, 3, 0, 4, 5, 6, 85, 7, 8, 9, 170, 10, 11, 12, 255}),
               GL_RGBA, true, {3, 2, 1, 0, 6, 5, 4, 85, 9, 8, 7, 170, 12, 11, 10, 255}},
        // One pixel per row: 3-byte rows that are not 4-aligned, and a run crossing the row end.
        Upload{"rle24_unaligned_rows", Tga(10, 1, 2, 24, {0x81, 10, 20, 30}), GL_RGB, false,
               {30, 20, 10, 30, 20, 10}},
        Upload{"raw24_first_stored_row_first", Tga(2, 1, 2, 24, {1, 2, 3, 4, 5, 6}), GL_RGB, false,
               {3, 2, 1, 6, 5, 4}}};
}

INSTANTIATE_TEST_SUITE_P(Files, TextureUploadTest, ::testing::ValuesIn(Uploads()),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(GfxWindowTest, SidesThatAreNotPowersOfTwoAreScaledByGlu) {
  TempDir dir;
  const std::string name = dir.Write("wide.tga", Tga(2, 100, 60, 24, Bytes(100 * 60 * 3, 0x80)));
  GLuint texture = 0;
  ASSERT_TRUE(LoadTGA(name, texture));
  EXPECT_NE(texture, 0u);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH), 128);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_HEIGHT), 64);
}

// -- Refusals: one box, false, the variable untouched --------------------------------------------
struct Refusal {
  const char* what;
  Bytes file;
  const char* before;  // the message around the quoted name
  const char* after;
};

class TextureRefusalTest : public GfxWindowTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(TextureRefusalTest, ShowsTheMessageAndKeepsTheVariable) {
  TempDir dir;
  const std::string name = dir.Write("bad.tga", GetParam().file);
  GLuint texture = 77;
  EXPECT_FALSE(LoadTGA(name, texture));
  LoadTexture(name, texture);
  EXPECT_EQ(texture, 77u);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].caption, "TGA File Error");
  EXPECT_EQ(Boxes()[0].text, GetParam().before + ("\"" + name + "\"") + GetParam().after);
  EXPECT_EQ(Boxes()[1].text, Boxes()[0].text);
}

std::vector<Refusal> Refusals() {
  return {
        Refusal{"greyscale", Tga(3, 1, 1, 8, {0}), "Couldn't load ", ". Only 24 and 32bit TGA supported."},
        Refusal{"colour_map", Tga(2, 1, 1, 24, {1, 2, 3}, 1), "Couldn't load ", ". Colormapped TGA files not supported."},
        Refusal{"depth16", Tga(2, 1, 1, 16, {1, 2}), "Couldn't load ", ". Only 24 and 32 bit TGA files supported."},
        Refusal{"truncated_raw", Tga(2, 2, 2, 32, {1, 2, 3, 4, 5, 6, 7}), "Couldn't read file ", "."},
        Refusal{"truncated_rle", Tga(10, 4, 1, 24, {0x82, 1, 2, 3}), "Couldn't read file ", "."}};
}

INSTANTIATE_TEST_SUITE_P(Files, TextureRefusalTest, ::testing::ValuesIn(Refusals()),
    [](const auto& info) { return std::string(info.param.what); });

// -- Input/output failures end the program: they propagate, with no box ---------------------------
// (textures_posix_test.cpp adds a pipe and a file without read permission in the file's place.)
TEST_F(GfxWindowTest, FilesThatCannotBeReadThrowIoErrorsNamingTheFailure) {
  TempDir dir;
  const std::string missing = dir.Name("absent.tga");
  const std::string inMissingFolder = dir.Name("absent\\char.tga");
  const std::string headerless = dir.Write("short.tga", Bytes(17, 0));
  const std::string folder = dir.Name("folder.tga");
  std::filesystem::create_directory(NativePath(folder));
  struct Case {
    std::string name;
    std::string message;
  };
  const Case cases[] = {{missing, "File not found: " + missing},
                        {inMissingFolder, "File not found: " + inMissingFolder},
                        {headerless, "Read beyond end of file: " + headerless},
                        {folder, "Is a directory: " + folder}};
  for (const auto& c : cases) {
    GLuint texture = 77;
    try {
      LoadTexture(c.name, texture);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const VxIoError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(texture, 77u);
  }
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
