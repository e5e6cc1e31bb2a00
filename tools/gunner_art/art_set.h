// art_set.h - the complete list of ridgegun's art files and the painter of each.
//
// Index
//   1. ArtFile  - a file's path under the output folder and the function that writes it
//   2. ArtFiles - every file, models first
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gunart {

// ---- 1. ArtFile ------------------------------------------------------------------------

struct ArtFile {
  std::string path;                                 // "models/ship.glsm", "textures/boom.jpg"
  std::function<void(const std::string&)> write;    // writes the file at the given full path
};

// ---- 2. ArtFiles -----------------------------------------------------------------------

const std::vector<ArtFile>& ArtFiles();

}  // namespace gunart
