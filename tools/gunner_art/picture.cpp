// picture.cpp - the painting surface and the threads that fill it.
#include "picture.h"

#include <cmath>
#include <thread>

namespace gunart {

Picture::Picture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0.0f) {
  for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 1.0f;
}

Vec3 Picture::Colour(int x, int y) const {
  const std::size_t i = Index(x, y);
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

void Picture::Set(int x, int y, Vec3 colour, float alpha) {
  const std::size_t i = Index(x, y);
  pixels_[i] = colour.x;
  pixels_[i + 1] = colour.y;
  pixels_[i + 2] = colour.z;
  pixels_[i + 3] = alpha;
}

Vec3 Picture::SampleWrapped(float x, float y) const {
  const auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
  const float fx = std::floor(x - 0.5f), fy = std::floor(y - 0.5f);
  const float tx = x - 0.5f - fx, ty = y - 0.5f - fy;
  const int x0 = wrap(static_cast<int>(fx), width_), x1 = wrap(x0 + 1, width_);
  const int y0 = wrap(static_cast<int>(fy), height_), y1 = wrap(y0 + 1, height_);
  return Mix(Mix(Colour(x0, y0), Colour(x1, y0), tx), Mix(Colour(x0, y1), Colour(x1, y1), tx), ty);
}

std::vector<unsigned char> Picture::Bytes(int channels) const {
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(width_) * height_ * channels);
  for (std::size_t i = 0; i < pixels_.size(); i += 4)
    for (int c = 0; c < channels; ++c)
      bytes.push_back(static_cast<unsigned char>(std::lround(Clamp01(pixels_[i + c]) * 255.0f)));
  return bytes;
}

void ForEachRow(int height, const std::function<void(int)>& paintRow) {
  // Interleaved rows keep both threads equally busy even when one part of the picture
  // (the horizon of a sky face, the middle of an explosion) costs more than the rest.
  const auto worker = [&](int first) {
    for (int y = first; y < height; y += 2) paintRow(y);
  };
  std::jthread other(worker, 1);
  worker(0);
}

}  // namespace gunart
