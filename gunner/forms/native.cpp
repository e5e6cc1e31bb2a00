// native.cpp - captions, fonts, repainting and the program name for the pack (see native.h).
#include "forms/native.h"

#include <FL/Fl_Window.H>

#include <algorithm>
#include <cctype>

namespace forms_native {

std::string EscapeLabel(std::string_view caption) {
  std::string out;
  out.reserve(caption.size());
  for (char c : caption) {
    out += c;
    if (c == '@') out += '@';
  }
  return out;
}

namespace {
std::string Lower(std::string_view text) {
  std::string out(text);
  // std::tolower needs a value in the unsigned char range, and a plain char beyond ASCII may be
  // negative.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}
}  // namespace

Fl_Font FaceOf(const TFont& font) {
  const std::string name = Lower(font.Name);
  Fl_Font base = FL_HELVETICA;
  // Fixed-pitch names win first. "sans" is then ruled out before "serif" counts, so "MS Sans
  // Serif" stays Helvetica while "Times New Roman" gets Times.
  if (name.find("courier") != std::string::npos || name.find("mono") != std::string::npos ||
      name.find("fixed") != std::string::npos) {
    base = FL_COURIER;
  } else if (name.find("sans") == std::string::npos &&
             (name.find("times") != std::string::npos || name.find("serif") != std::string::npos)) {
    base = FL_TIMES;
  }
  return font.Bold ? base + FL_BOLD : base;
}

int SizeOf(const TFont& font) {
  // A negative height is already the character size: -11 gives 11. A positive 16 gives 16 - 3 =
  // 13, and 0 falls through to 11.
  if (font.Height < 0) return -font.Height;
  // A cell height holds about a fifth of internal leading above the characters.
  if (font.Height > 0) return std::max(1, font.Height - font.Height / 5);
  return 11;
}

void RedrawWithBackground(Fl_Widget& widget) {
  Fl_Window* window = widget.window();
  if (widget.box() != FL_NO_BOX || window == nullptr) {
    widget.redraw();
    return;
  }
  // FLTK keeps a child's position relative to its window, so it serves as the damage rectangle
  // unchanged.
  window->damage(FL_DAMAGE_ALL, widget.x(), widget.y(), widget.w(), widget.h());
}

}  // namespace forms_native
