// vx_font.cpp - the bitmap font: one glBitmap display list per character byte.
//
// How the font is made
// --------------------
// The game asks for "Courier New", bold, with a character height of 18 pixels, and expects one
// display list per byte 0..254 that draws the glyph at the raster position and advances it by
// the glyph's width. Here the system names the face's file (vx_font_file.h: on Linux fontconfig
// finds the closest face, Liberation Mono Bold, a metric twin; on Windows Courier New itself or
// the same twin shipped with the game), the file is read into memory (FreeType's own opening
// of a path knows no UTF-16) and FreeType renders each glyph as a one-bit bitmap at an em size of 18 pixels. The game's
// texts are Windows-1251 bytes, so each byte is looked up through that code page: bytes 0xC0 to
// 0xFE draw Cyrillic letters. glBitmap wants rows bottom-up, packed MSB first; FreeType gives them
// top-down, so rows are reversed while copying. Pixel-store state is not part of a display list
// (the data is unpacked when the list is compiled), so the unpack alignment is set to 1 only
// while the lists are built, then restored.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <GL/gl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "vx_font_file.h"
#include "vx_gfx.h"
#include "vx_system_os.h"

namespace {

constexpr int kGlyphCount = 255;  // bytes 0..254; 255 has no list
constexpr int kCharHeight = 18;

// Unicode code points of Windows-1251 bytes 0x80..0xFF (0 where the code page has no character).
constexpr std::array<std::uint16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,};

char32_t CodePoint(int byte) {
  if (byte < 0x80) return static_cast<char32_t>(byte);
  return kCp1251High[static_cast<std::size_t>(byte - 0x80)];
}

struct FreeTypeLibrary {
  FT_Library handle = nullptr;
  FreeTypeLibrary() { FT_Init_FreeType(&handle); }
  ~FreeTypeLibrary() { if (handle) FT_Done_FreeType(handle); }
};
struct FreeTypeFace {
  FT_Face handle = nullptr;
  ~FreeTypeFace() { if (handle) FT_Done_Face(handle); }
};

// Compiles one glyph into `list`: the bitmap (possibly empty) and the advance.
void CompileGlyph(FT_Face face, char32_t code, GLuint list) {
  std::vector<GLubyte> rows;
  GLsizei width = 0, height = 0;
  GLfloat xorig = 0, yorig = 0, advance = 0;
  const bool control = code < 0x20;
  if (face && !control && code != 0 &&
      FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    width = static_cast<GLsizei>(bitmap.width);
    height = static_cast<GLsizei>(bitmap.rows);
    const int stride = (width + 7) / 8;
    rows.resize(static_cast<std::size_t>(stride * height));
    for (int y = 0; y < height; ++y) {
      const unsigned char* source = bitmap.buffer + y * bitmap.pitch;
      std::copy(source, source + stride, rows.begin() + (height - 1 - y) * stride);
    }
    xorig = static_cast<GLfloat>(-slot->bitmap_left);
    yorig = static_cast<GLfloat>(height - slot->bitmap_top);
    advance = static_cast<GLfloat>(slot->advance.x) / 64.0f;
  } else if (face && FT_Load_Char(face, U' ', FT_LOAD_DEFAULT) == 0) {
    advance = static_cast<GLfloat>(face->glyph->advance.x) / 64.0f;  // unprintable: a blank cell
  }
  // A glyph without pixels (the space, a control byte) is a 0 by 0 bitmap that only advances.
  // Mesa refuses to compile such a bitmap when its pointer is null (GL_OUT_OF_MEMORY, and the
  // list is left without its advance), so an empty glyph hands over a byte of its own that is
  // never read.
  static const GLubyte kNoPixels = 0;
  if (width == 0 || height == 0) width = height = 0;
  glNewList(list, GL_COMPILE);
  glBitmap(width, height, xorig, yorig, advance, 0.0f, rows.empty() ? &kNoPixels : rows.data());
  glEndList();
}

}  // namespace

void VxGfx::BuildFont() {
  FontBase = glGenLists(kGlyphCount);

  FreeTypeLibrary library;
  const FontFile file = FindFontFile("Courier New", true);
  std::vector<std::uint8_t> bytes;  // the face reads them for as long as it lives: made first
  if (!file.Path.empty()) {
    try {
      bytes = vxos::ReadWholeFile(file.Path, file.Path);
    } catch (const VxIoError&) {
      bytes.clear();
    }
  }
  FreeTypeFace face;
  if (library.handle && !bytes.empty() &&
      FT_New_Memory_Face(library.handle, bytes.data(), static_cast<FT_Long>(bytes.size()), file.FaceIndex,
                         &face.handle) == 0) {
    FT_Set_Pixel_Sizes(face.handle, 0, kCharHeight);
  }
  // A missing font leaves the texts invisible (empty lists) and the game running.

  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int byte = 0; byte < kGlyphCount; ++byte) {
    CompileGlyph(face.handle, CodePoint(byte), FontBase + static_cast<GLuint>(byte));
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void VxGfx::KillFont() {
  if (FontBase != 0) glDeleteLists(FontBase, kGlyphCount);
  FontBase = 0;
}

void VxGfx::PrintText(std::int32_t x, std::int32_t y, std::string_view text) {
  glRasterPos2i(x, Height - y);
  glPushAttrib(GL_LIST_BIT);
  glListBase(FontBase);
  // Byte 255 has no list of its own; it would call whatever list follows the font. It shows as '*',
  // the stand-in the game's texts already use for that letter.
  std::string bytes(text);
  for (char& c : bytes) {
    if (static_cast<unsigned char>(c) == 255) c = '*';
  }
  glCallLists(static_cast<GLsizei>(bytes.size()), GL_UNSIGNED_BYTE, bytes.data());
  glPopAttrib();
}
