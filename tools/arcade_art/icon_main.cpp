// icon_main.cpp - arcade_icon_gen OUTDIR: writes VxGloam's icon into OUTDIR in the layout
// of the desktop's hicolor icon theme, OUTDIR/<n>x<n>/apps/vxgloam.png.
#include <exception>
#include <iostream>
#include <string>

#include "icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: arcade_icon_gen OUTDIR\n";
    return 2;
  }
  try {
    for (int size : {32, 48, 64, 128, 256, 512}) {
      const std::string name = std::to_string(size) + "x" + std::to_string(size);
      const std::filesystem::path folder = std::filesystem::path(argv[1]) / name / "apps";
      std::filesystem::create_directories(folder);
      art::WritePng(folder / "vxgloam.png", art::ToImage8(art::PaintIcon(size), 0));
    }
  } catch (const std::exception& e) {
    std::cerr << "arcade_icon_gen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
