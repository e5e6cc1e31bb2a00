// smd_writer.cpp - writing studio model text.
#include "smd_writer.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace gunart {

// Entry i of the pose belongs to joint i, and SmdText writes that index as the bone number, so the
// order has to stay the skeleton's.
SmdPose ReferencePose(const std::vector<SmdJoint>& skeleton) {
  SmdPose pose;
  for (const SmdJoint& joint : skeleton) pose.push_back({joint.position, {0, 0, 0}});
  return pose;
}

namespace {

// One call may produce at most 255 characters, because snprintf cuts off whatever does not fit the
// buffer.
void Line(std::string& out, const char* format, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, values...);
  out += buffer;
}

}  // namespace

std::string SmdText(const std::vector<SmdJoint>& skeleton, const std::vector<SmdPose>& frames,
                    const std::vector<SmdPart>& parts) {
  std::string out = "version 1\nnodes\n";
  // A bone's number is its index here, and the parent fields, the frames and the vertices all
  // refer to bones by that number.
  for (std::size_t i = 0; i < skeleton.size(); ++i)
    Line(out, "%d \"%s\" %d\n", static_cast<int>(i), skeleton[i].name.c_str(), skeleton[i].parent);
  out += "end\nskeleton\n";
  for (std::size_t f = 0; f < frames.size(); ++f) {
    Line(out, "time %d\n", static_cast<int>(f));
    for (std::size_t i = 0; i < frames[f].size(); ++i) {
      const SmdJointPose& p = frames[f][i];
      Line(out, "%d %.6f %.6f %.6f %.6f %.6f %.6f\n", static_cast<int>(i), p.position.x, p.position.y, p.position.z,
           p.rotation.x, p.rotation.y, p.rotation.z);
    }
  }
  out += "end\ntriangles\n";
  for (const SmdPart& part : parts) {
    const auto& vertices = part.mesh->Vertices();
    const auto& indices = part.mesh->Indices();
    // Testing t + 2 drops an incomplete triangle at the end: with 7 indices, t = 0 and 3 are
    // written and 6 is not. It also holds for an empty list, where size() - 2 would wrap around.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
      out += part.texture + "\n";
      for (std::size_t k = 0; k < 3; ++k) {
        const MeshVertex& v = vertices[indices[t + k]];
        Line(out, "%d %.4f %.4f %.4f %.5f %.5f %.5f %.5f %.5f\n", v.bone, v.position.x, v.position.y, v.position.z,
             v.normal.x, v.normal.y, v.normal.z, v.uv.x, v.uv.y);
      }
    }
  }
  out += "end\n";
  return out;
}

void WriteTextFile(const std::string& path, const std::string& text) {
  // Binary mode keeps each "\n" as one byte on Windows too.
  std::ofstream file(path, std::ios::binary);
  file << text;
  // A failed open leaves the stream in a failed state, so this test covers that case as well.
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace gunart
