// art_set.cpp - the list of game pictures and writing them out.
#include <stdexcept>

#include "pictures.h"

namespace art {

const std::vector<Picture>& ArtSet() {
  static const std::vector<Picture> set = {
      {"bg2.tga", 1024, 1024, {24, true}, PaintGround},
      {"char.tga", 64, 64, {32, false}, PaintEmplacementBase},
      {"ch_0.tga", 44, 44, {32, false}, PaintEmplacementRing},
      {"ch_1.tga", 44, 44, {32, false}, PaintEmplacementHub},
      {"ch_2.tga", 64, 64, {32, false}, PaintEmplacementGun},
      {"monst_0.tga", 128, 128, {32, true}, PaintTankHull},
      {"monst_1.tga", 128, 128, {32, true}, PaintTankWreck},
      {"monst_2.tga", 128, 128, {32, true}, PaintTankTurret},
      {"monst_3.tga", 128, 128, {32, true}, PaintTankHatch},
      {"monst_4.tga", 128, 128, {32, true}, PaintTankGun},
      // Drawn additively on black; a 24-bit texture reads as fully opaque, so black adds nothing.
      {"fireball.tga", 32, 32, {24, false}, PaintFireball},
      {"expl.tga", 128, 128, {32, true}, PaintFire},
      {"smoke.tga", 128, 128, {32, false}, PaintSmoke},
  };
  return set;
}

void WriteArtSet(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (const Picture& picture : ArtSet()) {
    Canvas canvas = picture.paint();
    if (canvas.Width() != picture.width || canvas.Height() != picture.height) {
      throw std::logic_error(picture.file + " was painted at the wrong size");
    }
    const bool sprite = picture.format.bits == 32;
    // Textures wrap round (the default repeat mode), so bilinear filtering at a quad's edge
    // mixes in the texels of the opposite edge: a sprite's border must be empty. Shadow
    // tails that reach it are faded out over the last two texels.
    if (sprite) canvas.FadeBorder(2);
    // Opaque pictures need no colour bleed; sprites get two texels of it.
    WriteTga(folder / picture.file, ToImage8(canvas, sprite ? 2 : 0), picture.format);
  }
}

}  // namespace art
