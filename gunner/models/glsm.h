// glsm.h - the game's own binary triangle mesh ("models\ship.glsm"): reader, writer and the
// free-form loader's file access. The layout is in GLSM_FORMAT.md beside this file.
//
// Index
//   1. GlsmMesh         - what a file holds
//   2. DecodeGlsm       - bytes in, mesh out, ModelFormatError naming what is wrong
//   3. EncodeGlsm       - mesh out to bytes, and to a file (the art generator's writer)
//   4. LoadGlsmFile     - the free form's load: file by the game's name, missing-file messages
//   5. ApplyAutoScaling - the free form's scaling of a freshly loaded mesh
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "model_file.h"

// -- 1. GlsmMesh --------------------------------------------------------------------------------
// One indexed triangle list. The three vertex arrays have one entry per vertex; `indices` holds
// three vertex numbers per triangle, counter-clockwise seen from the front.
struct GlsmMesh {
  std::string material;  // name of the mesh's material or texture; empty for none
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> texCoords;
  std::vector<std::uint32_t> indices;

  std::size_t VertexCount() const { return positions.size(); }
  std::size_t TriangleCount() const { return indices.size() / 3; }
  bool operator==(const GlsmMesh&) const = default;
};

inline constexpr std::uint32_t kGlsmVersion = 1;
inline constexpr std::size_t kGlsmHeaderSize = 20;

// -- 2. DecodeGlsm ------------------------------------------------------------------------------
// Throws ModelFormatError "<file>: <what>", <file> being the base name of `fileName`:
//   bad magic "...", expected "GLSM"
//   truncated header: N bytes, 20 needed
//   unsupported version N
//   truncated material name: N bytes named, M present
//   truncated data: V vertices and T triangles need N bytes, M present
//   N bytes of trailing data after the triangles
//   non-finite number in vertex V position|normal|texture coordinates
//   triangle T has vertex index I out of range (V vertices)
// The counts are checked against the file's size before anything is allocated.
GlsmMesh DecodeGlsm(std::span<const std::uint8_t> bytes, std::string_view fileName);

// -- 3. EncodeGlsm ------------------------------------------------------------------------------
// Throws std::invalid_argument for a mesh the reader would refuse: vertex arrays of different
// sizes, an index count that is not a multiple of 3, an index out of range, a non-finite number
// or counts beyond 32 bits.
std::vector<std::uint8_t> EncodeGlsm(const GlsmMesh& mesh);
// Writes the file at `path` (a path of this system). Throws std::runtime_error
// "Cannot write file <path>" when it cannot be written.
void WriteGlsmFile(const std::string& path, const GlsmMesh& mesh);

// -- 4. LoadGlsmFile ----------------------------------------------------------------------------
// The free form's "load a mesh file": ModelFileError 'File not found: "models\ship.glsm"' or
// "Cannot open file models\ship.glsm" (name as the game gave it), else DecodeGlsm's errors.
GlsmMesh LoadGlsmFile(std::string_view gameName);

// -- 5. ApplyAutoScaling ------------------------------------------------------------------------
// Positions multiplied by `scale` component by component. Normals keep their direction under a
// uniform scale; under a non-uniform one (no zero component) they are turned by the inverse
// scale and made unit length again, as a surface squashed along an axis tilts its normals.
void ApplyAutoScaling(GlsmMesh& mesh, glm::vec3 scale);
