// vx_font_file.h - where the system keeps a font: the file of the face closest to a family and
// weight. One source per side: vx_font_file_fontconfig.cpp (Linux) and vx_font_file_win32.cpp.
#pragma once

#include <string>
#include <string_view>

struct FontFile {
  std::string Path;   // UTF-8; empty when no face was found
  int FaceIndex = 0;  // the face within the file (collections hold several)
};

FontFile FindFontFile(std::string_view family, bool bold);
