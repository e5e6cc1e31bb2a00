// glsm.cpp - the binary mesh reader and writer. Little-endian by construction: every field is
// assembled from or split into bytes, so the host's byte order never matters.
#include "glsm.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

#include <glm/geometric.hpp>

namespace {

// Four separate characters with no terminating zero, so the array must be compared and copied by
// length, not as a C string.
constexpr char kMagic[4] = {'G', 'L', 'S', 'M'};
// Three floats of position, three of normal and two of texture coordinates make 32 bytes. The
// 64-bit type carries over into the size sums in Decode.
constexpr std::uint64_t kBytesPerVertex = (3 + 3 + 2) * 4;
constexpr std::uint64_t kBytesPerTriangle = 3 * 4;

// Needs four readable bytes at `p`. Each byte is widened to unsigned 32 bits before its shift, so
// a high top byte cannot run into a sign bit. The bytes 14 00 00 00 (hex) give 20.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// Takes the bits over unchanged, without a numeric conversion: 3F800000 (hex) becomes 1.0.
float F32(const std::uint8_t* p) { return std::bit_cast<float>(U32(p)); }

// Lowest byte first, the mirror of U32; the cast keeps only the low eight bits of each shifted
// value.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutF32(std::vector<std::uint8_t>& out, float value) { PutU32(out, std::bit_cast<std::uint32_t>(value)); }

// Used for bytes that may not be text at all: anything outside space to tilde becomes a question
// mark, so a message holds no control characters.
std::string Printable(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t b : bytes) text += (b >= ' ' && b <= '~') ? static_cast<char>(b) : '?';
  return text;
}

// Decode settles all sizes before it reads the body, which is why the reading helpers below have
// no bounds checks of their own.
class GlsmDecoder {
 public:
  GlsmDecoder(std::span<const std::uint8_t> bytes, std::string_view fileName)
      : bytes_(bytes), file_(FileBaseName(fileName)) {}

  GlsmMesh Decode() {
    // The length test comes first so that memcmp never reads past a short input. An empty input is
    // reported here too, with an empty magic.
    if (bytes_.size() < 4 || std::memcmp(bytes_.data(), kMagic, 4) != 0)
      Fail("bad magic \"" + Printable(bytes_.first(std::min<std::size_t>(4, bytes_.size()))) +
           "\", expected \"GLSM\"");
    if (bytes_.size() < kGlsmHeaderSize)
      Fail("truncated header: " + std::to_string(bytes_.size()) + " bytes, " + std::to_string(kGlsmHeaderSize) +
           " needed");
    const std::uint32_t version = U32(&bytes_[4]);
    if (version != kGlsmVersion) Fail("unsupported version " + std::to_string(version));
    const std::uint64_t vertexCount = U32(&bytes_[8]);
    const std::uint64_t triangleCount = U32(&bytes_[12]);
    const std::uint64_t nameLength = U32(&bytes_[16]);

    // All sizes in 64 bits: 32-bit counts times element sizes cannot overflow them.
    std::uint64_t left = bytes_.size() - kGlsmHeaderSize;
    if (nameLength > left)
      Fail("truncated material name: " + std::to_string(nameLength) + " bytes named, " + std::to_string(left) +
           " present");
    // The name was just shown to fit, so this unsigned subtraction cannot wrap around.
    left -= nameLength;
    // Three vertices and one triangle need 96 + 12 = 108 bytes. The rest of the file must match
    // this exactly; both fewer and more are refused.
    const std::uint64_t needed = vertexCount * kBytesPerVertex + triangleCount * kBytesPerTriangle;
    if (needed > left)
      Fail("truncated data: " + std::to_string(vertexCount) + " vertices and " + std::to_string(triangleCount) +
           " triangles need " + std::to_string(needed) + " bytes, " + std::to_string(left) + " present");
    if (needed < left) Fail(std::to_string(left - needed) + " bytes of trailing data after the triangles");

    GlsmMesh mesh;
    std::size_t at = kGlsmHeaderSize;
    mesh.material.assign(reinterpret_cast<const char*>(&bytes_[at]), static_cast<std::size_t>(nameLength));
    at += static_cast<std::size_t>(nameLength);

    const auto vertices = static_cast<std::size_t>(vertexCount);
    // The file holds whole arrays one after the other, not vertex by vertex. Each call moves `at`
    // on, so the order of these reads is the file layout.
    mesh.positions = ReadVec3s(at, vertices, "position");
    mesh.normals = ReadVec3s(at, vertices, "normal");
    mesh.texCoords.resize(vertices);
    for (std::size_t v = 0; v < vertices; ++v) {
      const float u = Finite(at, v, "texture coordinates");
      mesh.texCoords[v] = {u, Finite(at, v, "texture coordinates")};
    }

    mesh.indices.resize(static_cast<std::size_t>(triangleCount) * 3);
    for (std::size_t i = 0; i < mesh.indices.size(); ++i, at += 4) {
      mesh.indices[i] = U32(&bytes_[at]);
      // With no vertices, any triangle is refused. The triangle number comes from three indices
      // each: entry 7 belongs to triangle 2.
      if (mesh.indices[i] >= vertexCount)
        Fail("triangle " + std::to_string(i / 3) + " has vertex index " + std::to_string(mesh.indices[i]) +
             " out of range (" + std::to_string(vertexCount) + " vertices)");
    }
    return mesh;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw ModelFormatError(file_ + ": " + what); }

  // Reads one float and moves `at` on by its four bytes; NaN and both infinities are refused.
  float Finite(std::size_t& at, std::size_t vertex, const char* what) const {
    const float value = F32(&bytes_[at]);
    at += 4;
    if (!std::isfinite(value)) Fail("non-finite number in vertex " + std::to_string(vertex) + " " + what);
    return value;
  }

  std::vector<glm::vec3> ReadVec3s(std::size_t& at, std::size_t count, const char* what) const {
    std::vector<glm::vec3> values(count);
    for (std::size_t v = 0; v < count; ++v) {
      const float x = Finite(at, v, what);
      const float y = Finite(at, v, what);
      values[v] = {x, y, Finite(at, v, what)};
    }
    return values;
  }

  // A view, not a copy: the caller's bytes must stay alive while the decoder is in use.
  std::span<const std::uint8_t> bytes_;
  std::string file_;
};

// The component count comes from the vector type, so one template serves both vec2 and vec3. An
// empty array passes.
template <typename Vector>
bool AllFinite(const std::vector<Vector>& values) {
  for (const Vector& value : values)
    for (int k = 0; k < Vector::length(); ++k)
      if (!std::isfinite(value[k])) return false;
  return true;
}

}  // namespace

GlsmMesh DecodeGlsm(std::span<const std::uint8_t> bytes, std::string_view fileName) {
  return GlsmDecoder(bytes, fileName).Decode();
}

// All checks run before the first byte is produced, so a refused mesh yields no partial output.
std::vector<std::uint8_t> EncodeGlsm(const GlsmMesh& mesh) {
  const std::size_t vertices = mesh.positions.size();
  constexpr std::size_t kMax32 = std::numeric_limits<std::uint32_t>::max();
  if (mesh.normals.size() != vertices || mesh.texCoords.size() != vertices)
    throw std::invalid_argument("GLSM mesh: positions, normals and texture coordinates differ in count");
  if (mesh.indices.size() % 3 != 0) throw std::invalid_argument("GLSM mesh: index count is not a multiple of 3");
  // The casts to 32 bits further down rely on this test; without it a larger count would be cut
  // off silently.
  if (vertices > kMax32 || mesh.indices.size() / 3 > kMax32 || mesh.material.size() > kMax32)
    throw std::invalid_argument("GLSM mesh: counts beyond 32 bits");
  for (const std::uint32_t index : mesh.indices)
    if (index >= vertices) throw std::invalid_argument("GLSM mesh: vertex index out of range");
  if (!AllFinite(mesh.positions) || !AllFinite(mesh.normals) || !AllFinite(mesh.texCoords))
    throw std::invalid_argument("GLSM mesh: non-finite number");

  std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
  // The exact final size, including the magic already in `out`. A four-letter name, three vertices
  // and one triangle give 20 + 4 + 96 + 12 = 132 bytes.
  out.reserve(kGlsmHeaderSize + mesh.material.size() + vertices * kBytesPerVertex +
              mesh.indices.size() * 4);
  PutU32(out, kGlsmVersion);
  PutU32(out, static_cast<std::uint32_t>(vertices));
  PutU32(out, static_cast<std::uint32_t>(mesh.indices.size() / 3));
  PutU32(out, static_cast<std::uint32_t>(mesh.material.size()));
  out.insert(out.end(), mesh.material.begin(), mesh.material.end());
  // The arrays must leave in the order in which Decode reads them.
  for (const glm::vec3& p : mesh.positions)
    for (int k = 0; k < 3; ++k) PutF32(out, p[k]);
  for (const glm::vec3& n : mesh.normals)
    for (int k = 0; k < 3; ++k) PutF32(out, n[k]);
  for (const glm::vec2& t : mesh.texCoords)
    for (int k = 0; k < 2; ++k) PutF32(out, t[k]);
  for (const std::uint32_t index : mesh.indices) PutU32(out, index);
  return out;
}

void WriteGlsmFile(const std::string& path, const GlsmMesh& mesh) {
  // Encoding comes before the file is opened, so a mesh that is refused does not truncate an
  // existing file.
  const std::vector<std::uint8_t> bytes = EncodeGlsm(mesh);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered. Stream errors persist, so the one test after it
  // catches a failed open, write or flush.
  file.close();
  if (!file) throw std::runtime_error("Cannot write file " + path);
}

GlsmMesh LoadGlsmFile(std::string_view gameName) { return DecodeGlsm(ReadModelFile(gameName), gameName); }

// Changes the mesh in place, so a second call scales the already scaled positions again.
void ApplyAutoScaling(GlsmMesh& mesh, glm::vec3 scale) {
  for (glm::vec3& p : mesh.positions) p *= scale;
  const bool uniform = scale.x == scale.y && scale.y == scale.z;
  if (uniform || scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return;
  for (glm::vec3& n : mesh.normals) {
    // With scale (2, 1, 1), the normal (0.707, 0.707, 0) becomes (0.354, 0.707, 0), and at unit
    // length about (0.447, 0.894, 0).
    const glm::vec3 turned = n / scale;
    // A zero normal has no direction to restore and is left alone, as normalizing it would divide
    // by zero.
    if (glm::dot(turned, turned) > 0.0f) n = glm::normalize(turned);
  }
}
