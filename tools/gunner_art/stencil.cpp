// stencil.cpp - the block letters, five rows of three dots each (bit 2 = left dot).
#include "stencil.h"

#include <cmath>

namespace gunart {

namespace {

struct Glyph {
  char c;
  // Rows run from top to bottom. For 'C' the first is 3, binary 011: left dot empty, the other two
  // set.
  unsigned char rows[5];
};

constexpr Glyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}},
    {'F', {7, 4, 6, 4, 4}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'K', {5, 6, 4, 6, 5}},
    {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {7, 5, 5, 5, 7}},
    {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'0', {7, 5, 5, 5, 7}},
    {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}}, {'4', {5, 5, 7, 1, 1}},
    {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}}, {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}}, {'-', {0, 0, 7, 0, 0}},
};

}  // namespace

// Splits x into a letter cell four units wide and a place within it, then looks up one bit. For
// "AC" at (4.5, 2.5) the letter is 1, column 0, row 2; that row of 'C' is 4, and 4 >> 2 gives 1.
float StencilText(std::string_view text, float x, float y) {
  // Negative values must go before the casts to an unsigned index, and y below 5 keeps the row
  // inside the glyph's array.
  if (x < 0 || y < 0 || y >= 5) return 0;
  const auto letter = static_cast<std::size_t>(x / 4.0f);
  if (letter >= text.size()) return 0;
  const float within = x - static_cast<float>(letter) * 4.0f;
  // The fourth unit of a cell is the spacing between letters.
  if (within >= 3) return 0;
  const int column = static_cast<int>(within), row = static_cast<int>(y);
  // Dots slightly smaller than their cell: the stencil bridges.
  const float fx = within - column, fy = y - row;
  if (fx < 0.06f || fx > 0.94f || fy < 0.06f || fy > 0.94f) return 0;
  for (const Glyph& g : kGlyphs)
    if (g.c == text[letter]) return (g.rows[row] >> (2 - column)) & 1 ? 1.0f : 0.0f;
  // A space has no glyph, so it ends up here and stays blank.
  return 0;
}

}  // namespace gunart
