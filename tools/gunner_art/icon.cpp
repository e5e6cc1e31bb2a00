// icon.cpp - ridgegun's desktop icon.
//
// The icon is a small ray tracer over the game's own art. Every pixel is a few rays from
// an eye one unit above the sea: a ray that climbs looks up the icy crater sky (the same
// function that paints the sky box, mountains included), a ray that falls meets the sea
// plane and reads the sea picture there, fading into the haze with distance. Over that
// come the smoke trail, soft grey puffs along a line from the lower right, and the burst,
// one frame of the explosion sheet's own burst (its brightness is its opacity, as the
// game's sprite material takes it).
#include "icon.h"

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "overlays.h"
#include "sky.h"

namespace gunart {

namespace {

constexpr float kFieldOfView = 1.05f;   // radians across the icon
constexpr float kPitch = 0.17f;         // the view looks a little up, the horizon low
constexpr float kSeaTile = 2.0f;        // sea units covered by one sea picture

// Signed distance to a square of half-size `half` with round corners of `radius`, about
// the point c.
float RoundedSquare(Vec2 p, Vec2 c, float half, float radius) {
  const float qx = std::fabs(p.x - c.x) - half + radius, qy = std::fabs(p.y - c.y) - half + radius;
  const float outside = Length(Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)});
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance from p to the segment a-b, and how far along it (0 at a, 1 at b) p lies.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b, float& along) {
  const Vec2 ab = b - a, ap = p - a;
  along = Clamp01((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y));
  return Length(ap - ab * along);
}

struct Scene {
  const IceCraterSky& sky;
  const Picture& sea;
  float burstRadius;  // in icon widths
  float trailWidth;   // at the trail's near end, in icon widths

  // Colour seen at (u, v) in 0..1 over the icon, v downward.
  Vec3 Look(float u, float v) const {
    const float half = std::tan(kFieldOfView / 2);
    const float x = (2 * u - 1) * half, y = (1 - 2 * v) * half;
    // Camera axes: forward along +z pitched up, right toward -x (as the sky box's front face).
    const Vec3 forward{0, std::sin(kPitch), std::cos(kPitch)};
    const Vec3 up{0, std::cos(kPitch), -std::sin(kPitch)};
    const Vec3 right{-1, 0, 0};
    const Vec3 d = Normalize(forward + right * x + up * y);

    Vec3 colour;
    if (d.y >= 0) {
      colour = sky(d);
    } else {
      const float distance = 1.0f / -d.y;
      // The picture's waves run along its x axis: laid along the view, their crests face
      // the gunner.
      const float across = d.x * distance / kSeaTile * sea.Height(), ahead = d.z * distance / kSeaTile * sea.Width();
      const Vec3 water = sea.SampleWrapped(ahead, across);
      // Far water fades into a grey-blue haze (one colour: the sky just above the horizon
      // holds the mountains, which would streak the sea).
      colour = Mix(water, Rgb255(150, 166, 180), 1.0f - std::exp(-distance / 9.0f));
    }

    // The trail: from below the lower right edge up to the burst, narrowing with distance.
    const Vec2 p{u, v};
    const Vec2 burst{0.44f, 0.36f}, start{1.05f, 1.08f};
    float along = 0;
    const float gap = SegmentDistance(p, start, burst, along);
    const float width = trailWidth * (1.0f - 0.7f * along);
    const float lumps = 0.55f + 0.45f * Fbm3(Vec3{p.x * 14.0f, p.y * 14.0f, 3.0f}, 3, 77);
    const float smoke = SmoothStep(width, width * 0.35f, gap) * lumps * (0.5f + 0.4f * along);
    colour = Mix(colour, Rgb255(58, 56, 54), Clamp01(smoke));

    // The burst, brightness as opacity.
    const Vec2 q = (p - burst) * (1.0f / burstRadius);
    if (std::fabs(q.x) < 1 && std::fabs(q.y) < 1) {
      const Vec3 fire = MainBurstFrame(0.22f, Vec2{q.x, -q.y});
      const float opacity = std::max({fire.x, fire.y, fire.z});
      colour = colour * (1 - opacity) + fire;
    }
    return Clamp01(colour);
  }
};

const IceCraterSky& Sky() {
  static const IceCraterSky sky;
  return sky;
}

}  // namespace

Picture Icon(int size) {
  static const Picture sea = Sea(512);
  const float n = static_cast<float>(size);
  const float small = SmoothStep(128.0f, 32.0f, n);  // 0 for large icons, 1 at 32 pixels
  const Scene scene{Sky(), sea, 0.30f + 0.10f * small, 0.06f + 0.05f * small};

  const float margin = std::max(1.0f, n / 32.0f);
  const float half = n * 0.5f - margin, radius = n * 0.17f;
  const float rim = std::max(1.0f, n / 64.0f);
  const int grid = size >= 256 ? 2 : 4;

  Picture picture(size, size);
  ForEachRow(size, [&](int y) {
    for (int x = 0; x < size; ++x) {
      const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = RoundedSquare(centre, Vec2{n / 2, n / 2}, half, radius);
      const float coverage = Clamp01(0.5f - d);
      if (coverage <= 0) {
        picture.Set(x, y, Vec3{}, 0.0f);
        continue;
      }
      Vec3 sum;
      for (int j = 0; j < grid; ++j)
        for (int i = 0; i < grid; ++i)
          sum += scene.Look((static_cast<float>(x) + (i + 0.5f) / grid) / n, (static_cast<float>(y) + (j + 0.5f) / grid) / n);
      Vec3 colour = sum * (1.0f / static_cast<float>(grid * grid));
      // A dark rim, as VxGloam's tile has, so the tile stands out on light panels too.
      colour = Mix(colour, Rgb255(18, 24, 32), SmoothStep(-rim - 0.5f, -rim + 0.5f, d));
      picture.Set(x, y, colour, coverage);
    }
  });
  return picture;
}

}  // namespace gunart
