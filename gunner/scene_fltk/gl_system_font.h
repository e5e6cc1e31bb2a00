// gl_system_font.h - the system's font files for the scene pack's bitmap fonts.
//
//     scene::UseSystemFonts();  // once, before a font is first drawn
//
// Linux: fontconfig's best match (so "Arial" bold becomes Liberation Sans Bold). Windows: the
// family's file in the system's font folder where it has it, else its metric twin from the
// Liberation family in fonts\ beside the program (Arial: Liberation Sans), an unknown family
// counting as Arial. One side per platform: gl_system_font_fontconfig.cpp,
// gl_system_font_win32.cpp. A library of its own (gunner_system_font), without FLTK, so the
// scene's tests find fonts as the game does.
#pragma once

#include <optional>

#include "gl_bitmap_font.h"

namespace scene {

std::optional<TGLFontFile> FindSystemFontFile(const TGLFontDescription& font);

inline void UseSystemFonts() { SetFontFileLookup(&FindSystemFontFile); }

}  // namespace scene
