// overlays.h - the flat pictures of ridgegun: the sea, the aiming cross, the scope mask
// and the explosion sprite sheet.
//
// Index
//   1. Sea             - tileable choppy water for the ground plane
//   2. CrossHair       - the aiming cross, carried in the alpha channel
//   3. ScopeMask       - zoom scope: black (see-through) lens with a reticle, grey tube
//   4. ExplosionSheet  - 4 × 4 frames of a burst on black
#pragma once

#include "picture.h"

namespace gunart {

// ---- 1. Sea ----------------------------------------------------------------------------

// Blue-green-grey waves under a pale sky; wraps around seamlessly in both directions.
Picture Sea(int size);

// ---- 2. CrossHair ----------------------------------------------------------------------

// Four antialiased arms and a centre dot. Colour is white everywhere; alpha is 1 on the
// cross and exactly 0 elsewhere (the material takes only the alpha).
Picture CrossHair(int size);

// ---- 3. ScopeMask ----------------------------------------------------------------------

// The lens is exactly black (0, 0, 0), which the material turns transparent; the reticle
// is a dark grey that is not black, and so is the tube wall outside the lens.
Picture ScopeMask(int size);
inline constexpr float kScopeLensRadius = 0.46f;  // fraction of the picture's size

// ---- 4. ExplosionSheet -----------------------------------------------------------------

// A 4 × 4 grid of square frames on pure black (intensity becomes the sprite's alpha).
// The sprite animation plays its table entries 8 to 15: table entry n sits, as the picture
// is viewed with row 0 at the top, in
//   entries 0..3   -> bottom strip, left to right
//   entries 4..7   -> top strip
//   entries 8..11  -> second strip from the top
//   entries 12..15 -> third strip from the top
// Entries 8..15 are a whole burst from the flash to the last smoke; entries 0..7 are a
// second, smaller burst with the same timing.
Picture ExplosionSheet(int frameSize);

// One frame of the sheet's whole burst at time t (0 = the flash, 1 = the last smoke), at
// p in -1..1 over the frame, y up; black where nothing burns (the icon uses it too).
Vec3 MainBurstFrame(float t, Vec2 p);

}  // namespace gunart
