// icon_main.cpp - gunner_icon_gen OUTDIR: writes ridgegun's icon into OUTDIR in the layout
// of the desktop's hicolor icon theme, OUTDIR/<n>x<n>/apps/ridgegun.png.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  try {
    for (int size : {32, 48, 64, 128, 256, 512}) {
      const std::string name = std::to_string(size) + "x" + std::to_string(size);
      const std::filesystem::path folder = std::filesystem::path(argv[1]) / name / "apps";
      std::filesystem::create_directories(folder);
      gunart::WritePng((folder / "ridgegun.png").string(), gunart::Icon(size));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "gunner_icon_gen: %s\n", error.what());
    return 1;
  }
  return 0;
}
