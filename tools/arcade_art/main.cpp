// main.cpp - arcade_art OUTDIR: paints every picture of the arcade game into OUTDIR.
//
// Runs at build time; everything is seeded, so each run writes the same bytes.
#include <exception>
#include <iostream>

#include "pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: arcade_art OUTDIR\n";
    return 2;
  }
  try {
    art::WriteArtSet(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "arcade_art: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
