// glsm_test.cpp - the binary mesh: byte layout, round trip through a file by the game's name,
// each refusal of the reader and the writer, and the free form's scaling.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "glsm.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Four vertices and two triangles that share the edge 0-2. Vertex 3 is the odd one out: its
// position has a negative z and its normal (0, 0.6, 0.8) is slanted but still of unit length, so
// byte order and normal scaling both show up in it.
GlsmMesh Quad() {
  GlsmMesh mesh;
  mesh.material = "Ship";
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, -2.5f}};
  mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0.6f, 0.8f}};
  mesh.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

// Overwrites four bytes in place, lowest byte first, whatever the host's own order. The vector is
// not grown, so at + 4 must not exceed its size.
void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

TEST(Glsm, WritesTheDocumentedLittleEndianLayout) {
  const Bytes bytes = EncodeGlsm(Quad());
  // A 20-byte header, the 4-byte name, 32 bytes a vertex (position 12, normal 12, texture
  // coordinates 8) and 12 bytes a triangle: 20 + 4 + 128 + 24 = 176.
  ASSERT_EQ(bytes.size(), 20u + 4 + 32 * 4 + 12 * 2);
  const Bytes header(bytes.begin(), bytes.begin() + 24);
  // After the magic come version 1, 4 vertices, 2 triangles and name length 4, then the name with
  // no terminator.
  EXPECT_EQ(header, (Bytes{'G', 'L', 'S', 'M', 1, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 'S', 'h', 'i', 'p'}));
  // The fourth position's z, -2.5f = 0xC0200000, is the twelfth float after the name.
  EXPECT_EQ(Bytes(bytes.begin() + 24 + 11 * 4, bytes.begin() + 24 + 12 * 4), (Bytes{0x00, 0x00, 0x20, 0xC0}));
  // The last index, 3.
  EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{3, 0, 0, 0}));
}

TEST(Glsm, RoundTripsThroughAFileByTheGamesName) {
  const std::filesystem::path previous = std::filesystem::current_path();
  // The process id keeps test processes running at the same time out of each other's folders.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("glsm_test_" + std::to_string(::getpid()));
  // A directory named like a mesh gives a path that exists but cannot be read as a file. The call
  // also creates "models", which the writes below need.
  std::filesystem::create_directories(root / "models" / "folder.glsm");
  // The names below are relative, so they resolve inside the temporary folder. The working
  // directory belongs to the whole process and has to be put back at the end.
  std::filesystem::current_path(root);

  WriteGlsmFile("models/ship.glsm", Quad());
  EXPECT_EQ(LoadGlsmFile("models\\ship.glsm"), Quad());
  GlsmMesh empty;  // no material, no triangles
  WriteGlsmFile("models/empty.glsm", empty);
  EXPECT_EQ(LoadGlsmFile("models\\empty.glsm"), empty);

  // Only ModelFileError is turned into text; an exception of another type leaves the lambda and
  // fails the test.
  const auto message = [](const char* name) {
    try {
      LoadGlsmFile(name);
    } catch (const ModelFileError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message("models\\missing.glsm"), "File not found: \"models\\missing.glsm\"");
  EXPECT_EQ(message("models\\folder.glsm"), "Cannot open file models\\folder.glsm");
  EXPECT_THROW(WriteGlsmFile("models/no such folder/ship.glsm", Quad()), std::runtime_error);

  // Leave the folder before deleting it, so the process is not left in a directory that no longer
  // exists.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(root);
}

// One way to spoil a good file: change edits the encoded bytes in place, and message is a part of
// the error text that must appear.
struct Damage {
  const char* what;
  std::function<void(Bytes&)> change;
  const char* message;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Copies the bit pattern rather than converting the value, so NaN and infinity reach the file
// unchanged.
void PutFloat(Bytes& bytes, std::size_t at, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  PutU32(bytes, at, bits);
}

// Offsets in Quad()'s file: name at 20, positions at 24, normals at 72, texture coordinates at
// 120, indices at 152, end at 176.
TEST(Glsm, RefusesDamagedFilesBeforeAllocating) {
  // The huge counts need 64-bit sums: 4294967295 * 32 + 2 * 12 = 137438953464, while 0x40000000 *
  // 12 would wrap to 0 in 32 bits. The bytes present are counted after the part already read: 176
  // - 20 = 156 at the name, 176 - 24 = 152 at the data. Index 4 is the first one out of range for
  // four vertices.
  const std::vector<Damage> damages = {
      {"bad magic", [](Bytes& b) { b[3] = 'X'; }, "ship.glsm: bad magic \"GLSX\", expected \"GLSM\""},
      {"too short for magic", [](Bytes& b) { b.resize(2); }, "ship.glsm: bad magic \"GL\""},
      {"truncated header", [](Bytes& b) { b.resize(12); }, "ship.glsm: truncated header: 12 bytes, 20 needed"},
      {"other version", [](Bytes& b) { PutU32(b, 4, 2); }, "ship.glsm: unsupported version 2"},
      {"name longer than file", [](Bytes& b) { PutU32(b, 16, 0xFFFFFFFFu); },
       "ship.glsm: truncated material name: 4294967295 bytes named, 156 present"},
      {"huge vertex count", [](Bytes& b) { PutU32(b, 8, 0xFFFFFFFFu); },
       "ship.glsm: truncated data: 4294967295 vertices and 2 triangles need 137438953464 bytes, 152 present"},
      {"huge triangle count", [](Bytes& b) { PutU32(b, 12, 0x40000000u); }, "ship.glsm: truncated data: 4 vertices"},
      {"cut short", [](Bytes& b) { b.pop_back(); }, "need 152 bytes, 151 present"},
      {"trailing byte", [](Bytes& b) { b.push_back(0); }, "ship.glsm: 1 bytes of trailing data after the triangles"},
      {"nan position", [](Bytes& b) { PutFloat(b, 24 + 4 * 4, kNaN); },
       "ship.glsm: non-finite number in vertex 1 position"},
      {"infinite normal", [](Bytes& b) { PutFloat(b, 72 + 3 * 4 * 3 + 8, -kInf); },
       "ship.glsm: non-finite number in vertex 3 normal"},
      {"nan texture coordinate", [](Bytes& b) { PutFloat(b, 120 + 4, kNaN); },
       "ship.glsm: non-finite number in vertex 0 texture coordinates"},
      {"index out of range", [](Bytes& b) { PutU32(b, 152 + 5 * 4, 4); },
       "ship.glsm: triangle 1 has vertex index 4 out of range (4 vertices)"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    // Encoded afresh for each case, because the previous change altered its bytes.
    Bytes bytes = EncodeGlsm(Quad());
    damage.change(bytes);
    try {
      DecodeGlsm(bytes, "models\\ship.glsm");
      ADD_FAILURE() << "accepted";
    } catch (const ModelFormatError& error) {
      // A substring match, so an entry may give just the telling part of a message.
      EXPECT_NE(std::string(error.what()).find(damage.message), std::string::npos) << error.what();
    }
  }
}

TEST(Glsm, WriterRefusesMeshesTheReaderWouldRefuse) {
  // The first three entries break the counts (3 normals or 5 texture coordinates for 4 vertices, 7
  // indices); the last two keep the counts and spoil a value.
  const std::vector<std::pair<const char*, std::function<void(GlsmMesh&)>>> faults = {
      {"normals missing", [](GlsmMesh& m) { m.normals.pop_back(); }},
      {"texture coordinates extra", [](GlsmMesh& m) { m.texCoords.push_back({}); }},
      {"partial triangle", [](GlsmMesh& m) { m.indices.push_back(0); }},
      {"index out of range", [](GlsmMesh& m) { m.indices[4] = 4; }},
      {"nan", [](GlsmMesh& m) { m.normals[2].y = kNaN; }},
  };
  for (const auto& [what, fault] : faults) {
    SCOPED_TRACE(what);
    GlsmMesh mesh = Quad();
    fault(mesh);
    EXPECT_THROW(EncodeGlsm(mesh), std::invalid_argument);
  }
}

TEST(Glsm, AutoScalingScalesPositionsAndKeepsNormalsUnit) {
  GlsmMesh mesh = Quad();
  ApplyAutoScaling(mesh, glm::vec3(0.005f));
  EXPECT_EQ(mesh.positions[3], glm::vec3(0, 0.005f, -2.5f * 0.005f));
  EXPECT_EQ(mesh.normals, Quad().normals) << "a uniform scale turns no normal";

  // Scaling works in place, so the second case starts from a new quad.
  mesh = Quad();
  ApplyAutoScaling(mesh, glm::vec3(1, 2, 1));  // stretched along y, the slanted normal leans toward z
  EXPECT_EQ(mesh.positions[2], glm::vec3(1, 2, 0));
  EXPECT_NEAR(glm::length(mesh.normals[3]), 1.0f, 1e-6f);
  // Normals take the inverse scale: (0, 0.6, 0.8) becomes (0, 0.3, 0.8) before it is brought back
  // to unit length. The ratio y / z = 0.375 is unaffected by that last step.
  EXPECT_NEAR(mesh.normals[3].y / mesh.normals[3].z, 0.3f / 0.8f, 1e-5f);
}

}  // namespace
