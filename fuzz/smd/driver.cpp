// driver.cpp - feeds arbitrary text to the studio model reader. A refusal must be a
// ModelFormatError; an accepted model must hold together: one pose per bone in every frame,
// every vertex on a bone that exists, and it must pose and join onto itself.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "smd_actor_data.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

// The shared corpus holds models of up to a megabyte, and libFuzzer would take the largest seed
// as its input size limit: every mutation would then copy and reparse a megabyte, a few hundred
// runs a second. The reader is line by line, so 64 KiB reaches every path of it; the big seeds
// are cut to that size (their first thousand triangles) and the run goes many times faster.
// libFuzzer reads its flags after this hook, so a flag given on the command line still wins.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> arguments(*argv, *argv + *argc);
  static char maxLength[] = "-max_len=65536";
  arguments.insert(arguments.begin() + 1, maxLength);
  arguments.push_back(nullptr);
  *argc = static_cast<int>(arguments.size()) - 1;
  *argv = arguments.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SmdModel model;
  try {
    model = ParseSmd(text, "fuzz.smd");
  } catch (const ModelFormatError&) {
    return 0;
  }
  Check(!model.bones.empty() && !model.frames.empty());
  for (const SmdBone& bone : model.bones)
    Check(bone.parent >= -1 && bone.parent < static_cast<int>(model.bones.size()));
  for (const SmdFrame& frame : model.frames) Check(frame.size() == model.bones.size());
  for (const SmdMesh& mesh : model.meshes) {
    Check(mesh.vertices.size() % 3 == 0 && !mesh.vertices.empty());
    for (const SmdVertex& vertex : mesh.vertices)
      Check(vertex.bone >= 0 && static_cast<std::size_t>(vertex.bone) < model.bones.size());
  }

  // The file as a model, then again as added data: same skeleton, so it must be accepted and
  // double the frames; then pose the first and last frames and a blend between them.
  SmdActorData actor;
  actor.LoadFromText(text, "models\\fuzz.smd");
  try {
    actor.AddDataFromText(text, "models\\fuzz.smd");
  } catch (const ModelFormatError&) {
    // Only the frame cap may refuse a model joined onto itself.
    Check(2 * model.frames.size() * model.bones.size() > kSmdMaxFramePoses);
    return 0;
  }
  Check(actor.FrameCount() == static_cast<int>(2 * model.frames.size()));
  Check(actor.Animations().size() == 2 && actor.Animations()[1].endFrame == actor.FrameCount() - 1);
  const int last = actor.FrameCount() - 1;
  Check(actor.PoseMeshes(actor.SkinMatrices(0, last, 0.5f)).size() == actor.Meshes().size());
  return 0;
}
