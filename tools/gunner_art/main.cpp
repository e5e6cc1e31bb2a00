// main.cpp - gunner_art_gen OUTPUT_DIR [FILE...]
//
// Writes every model and picture of ridgegun under OUTPUT_DIR (models/ and textures/).
// With FILE arguments (for example "textures/boom.jpg") only those files are written.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <string>

#include "art_set.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [FILE...]\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path root = argv[1];
    const std::set<std::string> only(argv + 2, argv + argc);
    std::filesystem::create_directories(root / "models");
    std::filesystem::create_directories(root / "textures");
    for (const gunart::ArtFile& file : gunart::ArtFiles()) {
      if (!only.empty() && !only.contains(file.path)) continue;
      file.write((root / file.path).string());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "gunner_art_gen: %s\n", error.what());
    return 1;
  }
  return 0;
}
