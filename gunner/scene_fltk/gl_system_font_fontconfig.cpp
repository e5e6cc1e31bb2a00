// gl_system_font_fontconfig.cpp - font files through fontconfig.
#include <fontconfig/fontconfig.h>

#include <memory>

#include "gl_system_font.h"

namespace scene {

namespace {
// Lets unique_ptr free both the query and the match on each way out, early returns included.
struct FcPatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternFree>;
}  // namespace

std::optional<TGLFontFile> FindSystemFontFile(const TGLFontDescription& font) {
  FcPatternPtr pattern(FcPatternCreate());
  if (!pattern) return std::nullopt;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(font.Name.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, font.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, font.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // The configuration's substitutions run first, then the defaults fill what is still unset;
  // FcFontMatch expects both done beforehand.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  FcPatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* file = nullptr;
  // An unknown family normally still yields the nearest font, so this fails only when no match
  // with a file comes back.
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
      file == nullptr) {
    return std::nullopt;
  }
  TGLFontFile found;
  // The string belongs to the match pattern, so it is copied before that is destroyed.
  found.path = reinterpret_cast<const char*>(file);
  // Picks the face within a collection file; without the property, index keeps its initial value.
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.index);
  return found;
}

}  // namespace scene
