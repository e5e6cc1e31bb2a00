// sky.h - the sky box of the icy crater, the two drifting cloud layers and the sky
// picture the ships reflect.
//
// Index
//   1. IceCraterSky  - the one colour-of-a-view-direction function behind all six faces
//   2. Cube faces    - which direction each pixel of each face looks along
//   3. Pictures      - the six faces, the cloud layers, the reflection map
#pragma once

#include <array>
#include <string>
#include <vector>

#include "picture.h"
#include "vec.h"

namespace gunart {

// ---- 1. IceCraterSky -------------------------------------------------------------------

// A pale sky over a frozen crater field: distant snowy mountains, crater rims and ice
// ridges around the whole horizon, a glow around the sun, icy ground below the horizon.
// World axes: y up, the player starts looking toward +z.
class IceCraterSky {
 public:
  IceCraterSky();
  // `direction` need not be normalised.
  Vec3 operator()(Vec3 direction) const;

 private:
  // Ridge lines of the three landscape layers, as elevation angles (radians) sampled
  // around the horizon; index = azimuth / 2π × kProfileSize.
  static constexpr int kProfileSize = 8192;
  enum Layer { kNear, kRims, kFar, kLayers };
  float Ridge(Layer layer, float azimuth) const;
  Vec3 Terrain(Layer layer, float azimuth, float elevation, Vec3 horizontal) const;
  Vec3 Sky(Vec3 d, float elevation) const;
  Vec3 Ground(Vec3 d, float elevation) const;

  std::array<std::vector<float>, kLayers> ridges_;
};

// ---- 2. Cube faces ---------------------------------------------------------------------

// The sky box renderer's convention. For a pixel at (u, v) in [0,1]², u to the right and
// v downward (image row 0 at the top), the face looks along:
//   front "ft" (+Z): (1-2u, 1-2v,  1)      back  "bk" (-Z): (2u-1, 1-2v, -1)
//   right "rt" (-X): (-1,   1-2v, 1-2u)    left  "lf" (+X): ( 1,   1-2v, 2u-1)
//   up    "up" (+Y): (2u-1, 1,    1-2v)    down  "dn" (-Y): (1-2u, -1,   1-2v)
// Adjacent faces meet along shared edges, so one function of the direction gives
// seamless faces by construction.
struct CubeFace {
  const char* suffix;
  Vec3 (*direction)(float u, float v);
};
const std::array<CubeFace, 6>& CubeFaces();

// ---- 3. Pictures -----------------------------------------------------------------------

Picture SkyFace(const IceCraterSky& sky, const CubeFace& face, int size);

enum class CloudStyle { kBillows, kStreaks };
// A tileable cloud layer: white and grey clouds over a darker blue-grey ground.
Picture CloudLayer(int size, CloudStyle style, unsigned seed);

// A sphere-mapped picture of the sky as a glossy hull reflects it: the disk is the
// hemisphere of reflected directions, sky above, dark sea below.
Picture SkyReflection(const IceCraterSky& sky, int size);

}  // namespace gunart
