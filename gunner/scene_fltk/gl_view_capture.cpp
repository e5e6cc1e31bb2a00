// gl_view_capture.cpp - the viewer's frames written to a file when a test asks for them.
#include "gl_view_capture.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "gl_api.h"

namespace scene {
namespace {

const std::string& CapturePath() {
  static const std::string path = [] {
    const char* value = std::getenv("VX_VIEW_CAPTURE");
    return std::string(value != nullptr ? value : "");
  }();
  return path;
}

void PutLittleEndian(std::vector<char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

void CaptureViewIfAsked(int width, int height) {
  const std::string& path = CapturePath();
  std::error_code error;
  if (path.empty() || width <= 0 || height <= 0 || std::filesystem::exists(path, error)) return;

  // BMP rows run bottom to top, as GL's do, in blue-green-red order, each padded to 4 bytes:
  // exactly what glReadPixels gives with GL_BGR and a pack alignment of 4.
  const std::uint32_t row = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t pixels = row * static_cast<std::uint32_t>(height);
  std::vector<char> file;
  file.reserve(54 + pixels);
  file.push_back('B');
  file.push_back('M');
  PutLittleEndian(file, 54 + pixels, 4);  // file size
  PutLittleEndian(file, 0, 4);
  PutLittleEndian(file, 54, 4);           // where the pixels start
  PutLittleEndian(file, 40, 4);           // BITMAPINFOHEADER
  PutLittleEndian(file, static_cast<std::uint32_t>(width), 4);
  PutLittleEndian(file, static_cast<std::uint32_t>(height), 4);
  PutLittleEndian(file, 1, 2);            // planes
  PutLittleEndian(file, 24, 2);           // bits a pixel
  PutLittleEndian(file, 0, 4);            // no compression
  PutLittleEndian(file, pixels, 4);
  PutLittleEndian(file, 2835, 4);         // 72 dots an inch, both ways
  PutLittleEndian(file, 2835, 4);
  PutLittleEndian(file, 0, 4);
  PutLittleEndian(file, 0, 4);
  file.resize(54 + pixels);

  GLint readBuffer = 0, packAlignment = 0, readFramebuffer = 0;
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);  // stays 0 without FBOs
  if (readFramebuffer != 0) glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_BGR_EXT, GL_UNSIGNED_BYTE, file.data() + 54);
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  glReadBuffer(static_cast<GLenum>(readBuffer));
  if (readFramebuffer != 0) glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));

  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    if (!out) return;
  }
  std::filesystem::rename(part, path, error);
}

}  // namespace scene
