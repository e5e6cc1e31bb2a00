// ship.h - the warship the five ship proxies show, and its hull texture.
//
// Index
//   1. ShipMesh    - the mesh, in modeller's units
//   2. ShipTexture - shiptex1.jpg, laid out to match the mesh's texture coordinates
//
// Mesh axes: x along the ship (bow toward +x), y across it (the side at +y faces the
// player in the game), z up. About 80 long, 12 in the beam, the hull 8 deep from keel to
// deck, the mast top about 26 above the keel. The ship template turns mesh x to world +x,
// mesh y to world -z and mesh z to world +y, and scales by 0.005; the proxies stand at
// world y = -0.25 over a sea at y = -0.5, so the waterline lies at mesh z = -50 and the
// keel a little below it, which seats the ships on the water.
#pragma once

#include "mesh.h"
#include "picture.h"

namespace gunart {

// ---- 1. ShipMesh -----------------------------------------------------------------------

inline constexpr float kShipWaterlineZ = -50.0f;
Mesh ShipMesh();

// ---- 2. ShipTexture --------------------------------------------------------------------

inline constexpr int kShipTextureSize = 512;
Picture ShipTexture();

}  // namespace gunart
