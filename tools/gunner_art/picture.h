// picture.h - the floating-point picture every texture is painted into, and the image
// files it is written as.
//
// Index
//   1. Picture      - RGBA in 0..1, top row first
//   2. ForEachRow   - spreading the rows of a picture over the machine's cores
//   3. File writers - JPEG (quality 90), 24-bit BMP, uncompressed 32-bit TGA, RGBA PNG
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vec.h"

namespace gunart {

// ---- 1. Picture ------------------------------------------------------------------------

class Picture {
 public:
  Picture(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  Vec3 Colour(int x, int y) const;
  float Alpha(int x, int y) const { return pixels_[Index(x, y) + 3]; }
  void Set(int x, int y, Vec3 colour, float alpha = 1.0f);
  void SetAlpha(int x, int y, float alpha) { pixels_[Index(x, y) + 3] = alpha; }

  // Bilinear lookup with wrap-around at every edge, x and y in pixels.
  Vec3 SampleWrapped(float x, float y) const;

  // 0..255 per channel, `channels` 3 (RGB) or 4 (RGBA), top row first.
  std::vector<unsigned char> Bytes(int channels) const;

 private:
  std::size_t Index(int x, int y) const { return (static_cast<std::size_t>(y) * width_ + x) * 4; }

  int width_;
  int height_;
  std::vector<float> pixels_;
};

// ---- 2. ForEachRow ---------------------------------------------------------------------

// Calls `paintRow(y)` for every row 0..height-1, rows shared between two threads. Each row
// must be independent of the others (the painters write only their own row).
void ForEachRow(int height, const std::function<void(int)>& paintRow);

// ---- 3. File writers -------------------------------------------------------------------
// Each throws std::runtime_error naming the file when it cannot be written.

void WriteJpeg(const std::string& path, const Picture& picture);
void WriteBmp(const std::string& path, const Picture& picture);  // 24-bit, no alpha
void WriteTga(const std::string& path, const Picture& picture);  // 32-bit, uncompressed
void WritePng(const std::string& path, const Picture& picture);  // 8-bit RGBA

}  // namespace gunart
