// pictures.h - every picture of the arcade game, one painting function each.
//
// Index
//   1. Ground          - bg2: the battlefield under everything (ground.cpp)
//   2. Emplacement     - the player's gun pit: base, turret ring, hub, barrel (emplacement.cpp)
//   3. Tank            - hull, wreck, turret, hatch, gun (tank.cpp)
//   4. Effects         - fireball, fire puff, smoke puff (effects.cpp)
//   5. The art set     - file names, sizes and storage formats; writing them all
//
// All pictures are painted upright, row 0 at the top as seen on screen, and point along
// +x where they have a direction; the TGA writer stores them bottom row first.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "image.h"
#include "tga.h"

namespace art {

// ---- 1. Ground -----------------------------------------------------------------------
Canvas PaintGround();  // 1024 x 1024, stretched to 800 x 600 on screen

// ---- 2. Emplacement ------------------------------------------------------------------
Canvas PaintEmplacementBase();  // 64 x 64, sandbag ring on a concrete pad; does not turn
Canvas PaintEmplacementRing();  // 44 x 44, traverse ring with gun shield; turns with the aim
Canvas PaintEmplacementHub();   // 44 x 44, commander's cupola; does not turn
Canvas PaintEmplacementGun();   // 64 x 64, barrel from the centre along +x; turns with the aim

// ---- 3. Tank -------------------------------------------------------------------------
Canvas PaintTankHull();    // 128 x 128, tracks, hull, engine deck
Canvas PaintTankWreck();   // 128 x 128, burnt-out hull (loaded by the game, never drawn)
Canvas PaintTankTurret();  // 128 x 128, turret centred, mantlet toward +x
Canvas PaintTankHatch();   // 128 x 128, round cupola at the centre; does not turn
Canvas PaintTankGun();     // 128 x 128, barrel from the mantlet along +x

// ---- 4. Effects ----------------------------------------------------------------------
Canvas PaintFireball();  // 32 x 32, glowing ball on black, drawn additively
Canvas PaintFire();      // 128 x 128, fire puff with soft alpha
Canvas PaintSmoke();     // 128 x 128, grey smoke puff with soft alpha

// ---- 5. The art set ------------------------------------------------------------------

struct Picture {
  std::string file;
  int width;
  int height;
  TgaFormat format;
  Canvas (*paint)();
};

// Every file the game loads from its data folder, with its size and storage. The formats
// are mixed on purpose: each start of the game runs both decoder paths at both depths.
const std::vector<Picture>& ArtSet();

// Paints and writes the whole set into `folder` (created if missing).
void WriteArtSet(const std::filesystem::path& folder);

}  // namespace art
