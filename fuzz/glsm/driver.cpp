// driver.cpp - feeds arbitrary bytes to the binary mesh reader. A refusal must be a
// ModelFormatError; an accepted mesh must be consistent and write back to the very same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "glsm.h"

// libFuzzer's default input cap is 4 KiB, a tenth of the game's ship mesh (48 KiB, a seed here),
// so mutations of a real mesh would be cut short and never reach the end of one. The cap is set
// to 128 KiB instead; libFuzzer reads its flags after this hook, so one given on the command
// line still wins.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> arguments(*argv, *argv + *argc);
  static char maxLength[] = "-max_len=131072";
  arguments.insert(arguments.begin() + 1, maxLength);
  arguments.push_back(nullptr);
  *argc = static_cast<int>(arguments.size()) - 1;
  *argv = arguments.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  GlsmMesh mesh;
  try {
    mesh = DecodeGlsm(bytes, "fuzz.glsm");
  } catch (const ModelFormatError&) {
    return 0;
  }
  const bool consistent = mesh.normals.size() == mesh.positions.size() &&
                          mesh.texCoords.size() == mesh.positions.size() && mesh.indices.size() % 3 == 0;
  if (!consistent) std::abort();
  // Every field is either kept or refused, so writing the mesh gives the input back.
  const std::vector<std::uint8_t> written = EncodeGlsm(mesh);
  if (written.size() != size || !std::equal(written.begin(), written.end(), bytes.begin())) std::abort();
  return 0;
}
