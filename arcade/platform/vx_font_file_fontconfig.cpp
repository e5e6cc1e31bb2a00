// vx_font_file_fontconfig.cpp - the font's file as fontconfig matches it: the closest face
// installed (for "Courier New" usually Liberation Mono, its metric twin).
#include <fontconfig/fontconfig.h>

#include "vx_font_file.h"

FontFile FindFontFile(std::string_view family, bool bold) {
  FontFile found;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return found;
  const std::string request = std::string(family) + (bold ? ":bold" : "");
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request.c_str()));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found.Path = reinterpret_cast<char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &found.FaceIndex) != FcResultMatch) found.FaceIndex = 0;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}
