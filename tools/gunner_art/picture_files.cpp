// picture_files.cpp - the image file writers, on the single-header stb writer. This file
// compiles the writer's implementation and so is built with warnings relaxed.
#include <stdexcept>

#include "picture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace gunart {

namespace {

void Check(int written, const std::string& path) {
  if (!written) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteJpeg(const std::string& path, const Picture& picture) {
  const std::vector<unsigned char> bytes = picture.Bytes(3);
  Check(stbi_write_jpg(path.c_str(), picture.Width(), picture.Height(), 3, bytes.data(), 90), path);
}

void WriteBmp(const std::string& path, const Picture& picture) {
  const std::vector<unsigned char> bytes = picture.Bytes(3);
  Check(stbi_write_bmp(path.c_str(), picture.Width(), picture.Height(), 3, bytes.data()), path);
}

void WriteTga(const std::string& path, const Picture& picture) {
  // Uncompressed: every TGA reader takes it, run-length encoded or not.
  stbi_write_tga_with_rle = 0;
  const std::vector<unsigned char> bytes = picture.Bytes(4);
  Check(stbi_write_tga(path.c_str(), picture.Width(), picture.Height(), 4, bytes.data()), path);
}

void WritePng(const std::string& path, const Picture& picture) {
  const std::vector<unsigned char> bytes = picture.Bytes(4);
  Check(stbi_write_png(path.c_str(), picture.Width(), picture.Height(), 4, bytes.data(), picture.Width() * 4), path);
}

}  // namespace gunart
