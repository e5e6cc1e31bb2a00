// stencil.h - a tiny block-letter font for the markings painted on the launcher and ships.
//
// Index
//   1. StencilText - coverage of a line of stencilled capitals at a point
#pragma once

#include <string_view>

namespace gunart {

// ---- 1. StencilText --------------------------------------------------------------------

// Coverage (0 or 1) of `text` at (x, y), in units of the letters' dots: each letter is
// 3 dots wide and 5 high with one dot of spacing, x to the right from the first letter's
// left edge, y down from the top of the line. Capitals A C D E F H I K L M N O R S T,
// digits, '-' and ' ' are known; any other character is blank. The gaps between the dots
// of a letter are left open, as a stencil's bridges leave them.
float StencilText(std::string_view text, float x, float y);

// Width of the line in dots.
inline float StencilWidth(std::string_view text) { return static_cast<float>(text.size()) * 4.0f - 1.0f; }

}  // namespace gunart
