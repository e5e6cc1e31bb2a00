// textures.cpp - the Textures unit: read a TGA file, decode it, upload it as a mipmapped texture.
// CopyPixelSwapped lives with the decoder (tga_decode.cpp), which must build without OpenGL.
#include "textures.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <string>
#include <variant>

#include "tga_decode.h"
#include "vx_system.h"

namespace {

std::string RefusalText(TgaRefusal refusal, std::string_view name) {
  // Built by appending: GCC 12 takes "\"" + std::string(name) for an overlapping copy (-Wrestrict).
  std::string quoted(1, '"');
  quoted.append(name).push_back('"');
  switch (refusal) {
    case TgaRefusal::WrongType:
      return "Couldn't load " + quoted + ". Only 24 and 32bit TGA supported.";
    case TgaRefusal::ColourMapped:
      return "Couldn't load " + quoted + ". Colormapped TGA files not supported.";
    case TgaRefusal::WrongDepth:
      return "Couldn't load " + quoted + ". Only 24 and 32 bit TGA files supported.";
    case TgaRefusal::ShortHeader:
    case TgaRefusal::ShortData:
      break;
  }
  return "Couldn't read file " + quoted + ".";
}

}  // namespace

void LoadTexture(std::string_view name, GLuint& texture) { LoadTGA(name, texture); }

bool LoadTGA(std::string_view name, GLuint& texture) {
  const TgaDecodeResult result = DecodeTga(ReadWholeFile(name));
  if (const auto* refusal = std::get_if<TgaRefusal>(&result)) {
    // A file too short for its header is an input/output failure that ends the program, not a refusal.
    if (*refusal == TgaRefusal::ShortHeader) throw VxIoError("Read beyond end of file", name);
    MessageBox("TGA File Error", RefusalText(*refusal, name));
    return false;
  }
  const auto& image = std::get<TgaImage>(result);
  texture = CreateTexture(image.width, image.height, image.bytesPerPixel == 4 ? GL_RGBA : GL_RGB,
                          image.pixels.data());
  return true;
}

GLuint CreateTexture(std::uint16_t width, std::uint16_t height, GLenum format, const std::uint8_t* pixels) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // The texture's colour is multiplied by the current colour; this is texture-unit state.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

  // Rows of a 24-bit image with an odd width are not 4-byte aligned; our buffer is tightly packed.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // GLU scales sides that are not powers of two before the upload.
  if (format == GL_RGBA)
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  else
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  return name;  // left bound to GL_TEXTURE_2D
}
