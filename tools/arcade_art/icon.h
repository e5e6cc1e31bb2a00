// icon.h - VxGloam's desktop icon, composed from the game's own pictures.
//
// Index
//   1. PaintIcon - a rounded tile of battlefield: the emplacement aiming at a tank that
//                  rolls in from the upper left, a shell bursting on its hull
//   2. WritePng  - the PNG file the desktop's icon theme holds
#pragma once

#include <filesystem>

#include "image.h"

namespace art {

// ---- 1. PaintIcon --------------------------------------------------------------------

// A square icon of `size` pixels, drawn afresh at that size (not scaled from a larger
// one): small sizes see a closer view, so the emplacement and the tank stay readable.
Canvas PaintIcon(int size);

// ---- 2. WritePng ---------------------------------------------------------------------

// 8-bit RGBA. Throws std::runtime_error when the file cannot be written.
void WritePng(const std::filesystem::path& path, const Image8& image);

}  // namespace art
