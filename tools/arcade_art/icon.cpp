// icon.cpp - VxGloam's desktop icon.
//
// The icon is a photograph of the game's own field: the same pictures the game loads are
// laid out the way the game stacks them (hull, turret, cupola, gun; base, ring, hub,
// barrel), each turned and placed in field pixels, and every icon pixel is the average of
// a grid of field samples taken through all the layers. Because each size is sampled
// straight from the pictures, a 32-pixel icon is as sharp as 32 pixels allow and the
// 512-pixel one is a plain bilinear enlargement, with no chain of rescaled icons between.
#include "icon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "paint.h"
#include "pictures.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265f;

// Bilinear lookup of a premultiplied pixel; outside the picture is empty. `stretch` maps
// field pixels to picture pixels (the ground is stored 1024 x 1024 for an 800 x 600 field).
Color Sample(const Canvas& canvas, Vec2 p, View stretch = {}) {
  const float x = p.x * stretch.scaleX - 0.5f, y = p.y * stretch.scaleY - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float tx = x - static_cast<float>(x0), ty = y - static_cast<float>(y0);
  auto at = [&](int px, int py) { return canvas.Contains(px, py) ? canvas.At(px, py) : Color{}; };
  return Mix(Mix(at(x0, y0), at(x0 + 1, y0), tx), Mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
}

Color Over(Color top, Color under) {
  const float keep = 1.0f - top.a;
  return {top.r + under.r * keep, top.g + under.g * keep, top.b + under.b * keep, top.a + under.a * keep};
}

// One picture placed on the field: its centre at `at`, turned by `angle` (clockwise, the
// picture's +x toward the heading), enlarged by `scale`.
struct Layer {
  const Canvas* picture;
  Vec2 at;
  float angle = 0.0f;
  float scale = 1.0f;

  Color SampleAt(Vec2 field) const {
    const Vec2 local = Rotate(field - at, -angle) * (1.0f / scale);
    return Sample(*picture, local + Vec2{picture->Width() * 0.5f, picture->Height() * 0.5f});
  }
};

struct Pictures {
  Canvas ground = PaintGround();
  Canvas hull = PaintTankHull(), turret = PaintTankTurret(), hatch = PaintTankHatch(), tankGun = PaintTankGun();
  Canvas base = PaintEmplacementBase(), ring = PaintEmplacementRing(), hub = PaintEmplacementHub();
  Canvas gun = PaintEmplacementGun();
  Canvas fire = PaintFire(), smoke = PaintSmoke();
};

const Pictures& GamePictures() {
  static const Pictures pictures;
  return pictures;
}

}  // namespace

Canvas PaintIcon(int size) {
  const Pictures& art = GamePictures();
  const float n = static_cast<float>(size);

  // The scene, in field pixels round the middle of the view: the emplacement below right
  // of the middle, a tank coming in from the upper left with its gun on the emplacement,
  // and a shell bursting on the tank's flank.
  const Vec2 centre{470.0f, 396.0f};
  const Vec2 player = centre + Vec2{28.0f, 28.0f};
  const Vec2 tank = centre + Vec2{-40.0f, -38.0f};
  const float towardTank = std::atan2(tank.y - player.y, tank.x - player.x);
  const float towardPlayer = towardTank + kPi;
  const std::vector<Layer> layers = {
      {&art.hull, tank, towardPlayer - 0.12f},
      {&art.turret, tank, towardPlayer},
      {&art.hatch, tank},
      {&art.tankGun, tank, towardPlayer},
      {&art.base, player},
      {&art.ring, player, towardTank},
      {&art.hub, player},
      {&art.gun, player, towardTank},
      {&art.smoke, tank + Vec2{-16.0f, 6.0f}, 0.6f, 0.5f},
      {&art.fire, tank + Vec2{-10.0f, 12.0f}, 0.0f, 0.45f},
  };

  // Small icons look closer in, so the two machines fill them.
  const float view = size >= 128 ? 156.0f : size >= 64 ? 146.0f : 136.0f;
  const Vec2 corner = centre - Vec2{view * 0.5f, view * 0.5f};
  const float fieldPerPixel = view / n;
  const int grid = std::clamp(static_cast<int>(std::ceil(fieldPerPixel)) + 1, 2, 8);
  const View groundStretch{1024.0f / 800.0f, 1024.0f / 600.0f};

  // The tile: a rounded square a little inside the icon, with a dark rim so it stands out
  // on light and dark panels alike, and a soft darkening toward its edge.
  const float margin = std::max(1.0f, n / 32.0f);
  const float half = n * 0.5f - margin, radius = n * 0.17f;
  const float rim = std::max(1.0f, n / 64.0f);
  const Shape tile = RoundedRect({n * 0.5f, n * 0.5f}, {half, half}, radius);

  Canvas canvas(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Vec2 centreOfPixel{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = tile.Distance(centreOfPixel);
      const float coverage = Clamp01(0.5f - d);
      if (coverage <= 0.0f) continue;

      Color sum{};
      for (int j = 0; j < grid; ++j) {
        for (int i = 0; i < grid; ++i) {
          const Vec2 at = corner + Vec2{(static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / grid) * fieldPerPixel,
                                        (static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / grid) * fieldPerPixel};
          Color c = Sample(art.ground, at, groundStretch);
          for (const Layer& layer : layers) c = Over(layer.SampleAt(at), c);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
        }
      }
      const float k = 1.0f / static_cast<float>(grid * grid);
      Color c = {sum.r * k, sum.g * k, sum.b * k, 1.0f};
      c = Shade(c, 1.0f - 0.45f * SmoothStep(-n * 0.25f, 0.0f, d));
      c = Mix(c, Rgb(0.10f, 0.08f, 0.06f), SmoothStep(-rim - 0.5f, -rim + 0.5f, d));
      canvas.Blend(x, y, c, coverage);
    }
  }
  return canvas;
}

}  // namespace art
