// kit.h - painting idioms shared by the vehicle sprites.
//
// Index
//   1. Palette    - military paint, steel, canvas
//   2. Parts      - a solid part lit from the upper left, with a crisp dark edge
//   3. Details    - drop shadows, panel seams, bolts, vents
//   4. Barrels    - a round tube along +x with cylinder shading
#pragma once

#include <functional>

#include "image.h"
#include "paint.h"

namespace art {

// ---- 1. Palette ----------------------------------------------------------------------

inline constexpr Color kOlive = Rgb(0.37f, 0.39f, 0.24f);
inline constexpr Color kOliveDark = Rgb(0.26f, 0.28f, 0.17f);
inline constexpr Color kOliveLight = Rgb(0.50f, 0.52f, 0.34f);
inline constexpr Color kCamoBrown = Rgb(0.36f, 0.31f, 0.20f);
inline constexpr Color kTrackSteel = Rgb(0.22f, 0.21f, 0.20f);
inline constexpr Color kBareSteel = Rgb(0.50f, 0.50f, 0.48f);
inline constexpr Color kGunSteel = Rgb(0.30f, 0.33f, 0.33f);
inline constexpr Color kConcrete = Rgb(0.58f, 0.57f, 0.53f);
inline constexpr Color kSandbag = Rgb(0.64f, 0.57f, 0.41f);
inline constexpr Color kBlack = Rgb(0.0f, 0.0f, 0.0f);

// ---- 2. Parts ------------------------------------------------------------------------

// Surface colour of a part at a point, before lighting.
using Pattern = std::function<Color(Vec2)>;

struct PartStyle {
  float bevel = 3.0f;       // width of the lit/shaded edge band
  float relief = 0.45f;     // strength of that band
  float edgeDark = 0.45f;   // darkening of the outermost pixel, for a crisp silhouette
  Vec2 toLight = kLightFromUpperLeft;
};

// Paints the part: pattern colour, brightened on edges facing the light, darkened on the
// others, with a thin dark rim.
void Part(Canvas& canvas, const Shape& shape, const Pattern& pattern, PartStyle style = {});
void Part(Canvas& canvas, const Shape& shape, Color colour, PartStyle style = {});

// ---- 3. Details ----------------------------------------------------------------------

// Soft shadow of the shape, shifted by `offset` and blurred, under what is already there
// if `beneath` is set (for shadows cast onto the ground) or over it otherwise.
void DropShadow(Canvas& canvas, const Shape& shape, Vec2 offset, int blur, float opacity, bool beneath = true);

// A panel seam: a dark groove with a faint highlight on its lower-right lip, which is the
// wall facing the upper-left light.
void Seam(Canvas& canvas, Vec2 a, Vec2 b, float opacity = 0.5f);

// A raised bolt or rivet head.
void Bolt(Canvas& canvas, Vec2 centre, float radius, Color base);

// ---- 4. Barrels ----------------------------------------------------------------------

// A tube lying along +x from x0 to x1 at height cy with the given radius: shaded across
// its width as a cylinder (bright just above the axis, dark along the lower side).
void Tube(Canvas& canvas, float x0, float x1, float cy, float radius, Color base);

}  // namespace art
