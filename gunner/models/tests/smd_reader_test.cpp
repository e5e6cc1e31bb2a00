// smd_reader_test.cpp - the studio model reader: a two-bone fixture read field by field, the
// real-world corpus, and every refusal with the file and line it names.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "shared_corpus.h"
#include "smd_model.h"

namespace {

// Feeds SMD text to ParseSmd and SMD files to ReadSmdFile, then checks either the model that comes
// back or the error that is thrown. The accepted cases are one small in-memory fixture and three
// corpus files, read by way of the path held here. The refused cases are built by joining text
// fragments whose line counts are fixed, so each expected message can state an exact line number.
// Those cases then run as separate parameterised tests through one shared body. Adding a line to a
// fragment shifts the numbers expected by the cases built on it.
const std::string kCorpus = SharedCorpusDir("smd");

// Two bones, two frames (the second lists only the child), two textures; the last vertex line
// carries link fields as newer exporters write them.
constexpr const char* kTwoBones = R"(version 1
nodes
0 "root" -1
1 "arm bone" 0
end
skeleton
time 0
0 0 0 0 0 0 0
1 1 0 0 0 0 0
time 1
1 1 0 0 0.5 -0.25 1e-1
end
triangles
skin.bmp
0 0 0 0 0 0 1 0 0
1 1 0 0 0 0 1 1 0
1 2 0 0 0 0 1 1 1

null.bmp
1 2 0 0 0 0 1 0 0
1 2 1 0 0 0 1 0 1
0 0 1 0 0 0 1 1 1 2 0 0.5 1 0.5
skin.bmp
0 0 0 0 0 0 1 0 0
0 0 1 0 0 0 1 0 1
0 0 0 1 0 0 1 1 1
end
)";

// Parses the fixture once and compares exact values. The size assertions come before the indexing
// they protect, because a failed ASSERT leaves the test before an element that isn't there is
// read.
TEST(SmdReader, ReadsBonesFramesAndMeshesByTexture) {
  const SmdModel model = ParseSmd(kTwoBones, "models\\gun.smd");

  ASSERT_EQ(model.bones.size(), 2u);
  // The name contains a space, so the reader must take everything between the quotes and not split
  // the line at blanks.
  EXPECT_EQ(model.bones[1].name, "arm bone");
  EXPECT_EQ(model.bones[0].parent, -1);
  EXPECT_EQ(model.bones[1].parent, 0);

  ASSERT_EQ(model.frames.size(), 2u);
  // Frame 1 lists only bone 1 but must still hold an entry for both bones, since frames are
  // indexed by bone.
  ASSERT_EQ(model.frames[1].size(), 2u);
  EXPECT_EQ(model.frames[0][1].position, glm::vec3(1, 0, 0));
  // The last angle is written as 1e-1, so this also covers exponent notation. The comparison is
  // exact: the parsed value must be the same float as 0.1f.
  EXPECT_EQ(model.frames[1][1].rotation, glm::vec3(0.5f, -0.25f, 0.1f));
  EXPECT_EQ(model.frames[1][0].position, glm::vec3(0, 0, 0)) << "an unlisted bone keeps its pose";

  ASSERT_EQ(model.meshes.size(), 2u) << "triangles grouped by texture, in order of first use";
  EXPECT_EQ(model.meshes[0].texture, "skin.bmp");
  EXPECT_EQ(model.meshes[1].texture, "null.bmp");
  // The two skin.bmp triangles stand on either side of the null.bmp one, so six vertices here
  // shows that a returning texture name extends its earlier mesh instead of starting a third.
  ASSERT_EQ(model.meshes[0].vertices.size(), 6u);
  ASSERT_EQ(model.meshes[1].vertices.size(), 3u);
  const SmdVertex& v = model.meshes[0].vertices[2];
  EXPECT_EQ(v.bone, 1);
  EXPECT_EQ(v.position, glm::vec3(2, 0, 0));
  EXPECT_EQ(v.normal, glm::vec3(0, 0, 1));
  EXPECT_EQ(v.texCoord, glm::vec2(1, 1));
  // That line ends in 2 0 0.5 1 0.5: two links, bones 0 and 1 at half weight each. The vertex
  // still carries a single bone, the 0 at the start of the line.
  EXPECT_EQ(model.meshes[1].vertices[2].bone, 0) << "rigid skinning takes the first bone field";
}

class SmdReaderCorpus : public SharedCorpusTest<> {};

TEST_F(SmdReaderCorpus, ReadsTheCorpus) {
  struct Expected {
    const char* file;
    // Counted over all meshes of the file, with three vertices per triangle: 896 triangles must
    // give 2688 vertices.
    std::size_t triangles;
    // Null skips both the single-mesh check and the texture check for that file.
    const char* texture;
  };
  for (const Expected& expected : {Expected{"triangle.smd", 1, "none.quak"},
                                   Expected{"holy_grailref.smd", 896, "holygrail.tga"},
                                   Expected{"WusonSMD.smd", 3732, nullptr}}) {
    SCOPED_TRACE(expected.file);
    const SmdModel model = ReadSmdFile(kCorpus + expected.file);
    EXPECT_EQ(model.bones.size(), 1u);
    EXPECT_EQ(model.frames.size(), 1u);
    std::size_t vertices = 0;
    for (const SmdMesh& mesh : model.meshes) vertices += mesh.vertices.size();
    EXPECT_EQ(vertices, 3 * expected.triangles);
    if (expected.texture) {
      ASSERT_EQ(model.meshes.size(), 1u);
      EXPECT_EQ(model.meshes[0].texture, expected.texture);
    }
  }
  const SmdModel grail = ReadSmdFile(kCorpus + "holy_grailref.smd");
  // Neighbouring floats near 6.27 lie about 4.8e-7 apart, so this tolerance allows roughly two
  // steps of rounding.
  EXPECT_NEAR(grail.frames[0][0].position.z, 6.268408f, 1e-6f);
  EXPECT_NEAR(grail.meshes[0].vertices[0].texCoord.x, 0.367188f, 1e-6f);
}

struct Refusal {
  // Also becomes the test's name, so it must stay unique even after punctuation and spaces turn
  // into underscores.
  const char* what;
  std::string text;
  const char* message;  // a fragment of the error, with the file and line
};

std::string Header(const std::string& nodes = "0 \"root\" -1\n1 \"arm\" 0\n") {
  return "version 1\nnodes\n" + nodes + "end\n";  // the nodes end on line 3 + node lines
}
const std::string kSkeleton = "skeleton\ntime 0\n0 0 0 0 0 0 0\nend\n";  // lines 6-9 after Header()

std::vector<Refusal> Refusals() {
  std::string manyBones = "version 1\nnodes\n";
  for (int i = 0; i <= static_cast<int>(kSmdMaxBones); ++i)
    manyBones += std::to_string(i) + " \"b" + std::to_string(i) + "\" -1\n";
  manyBones += "end\n";

  const std::string tri = "triangles\nskin.bmp\n";  // after Header() + kSkeleton: lines 10, 11
  const std::string vertex = "0 0 0 0 0 0 1 0 0\n";
  // Each text is meant to be valid up to its one fault, so that the intended check is the one that
  // fires. A section without "end" is reported at the line that opened it, whereas a missing
  // skeleton is reported at the last line read.
  return {
      {"empty file", "", "gun.smd:1: empty file"},
      {"no version line", "nodes\n", "gun.smd:1: expected 'version 1'"},
      {"other version", "\n\nversion 2\n", "gun.smd:3: unsupported version '2'"},
      {"unknown section", Header() + "bones\n", "gun.smd:6: unknown section 'bones'"},
      {"second nodes section", Header() + "nodes\nend\n", "gun.smd:6: second 'nodes' section"},
      {"skeleton before nodes", "version 1\nskeleton\n", "gun.smd:2: 'skeleton' before 'nodes'"},
      {"nodes without end", "version 1\nnodes\n0 \"root\" -1\n", "gun.smd:2: 'nodes' section has no 'end'"},
      {"skeleton without end", Header() + "skeleton\ntime 0\n", "gun.smd:6: 'skeleton' section has no 'end'"},
      {"triangles without end", Header() + kSkeleton + tri + vertex + vertex + vertex,
       "gun.smd:10: 'triangles' section has no 'end'"},
      {"missing skeleton", Header(), "gun.smd:5: missing 'skeleton' section"},
      {"no bones", "version 1\nnodes\nend\n", "gun.smd:3: 'nodes' section lists no bones"},
      {"bone line without quotes", Header("0 root -1\n"), "gun.smd:3: malformed bone line"},
      {"bone line with extra field", Header("0 \"root\" -1 7\n"), "gun.smd:3: malformed bone line"},
      {"bone index out of order", Header("0 \"root\" -1\n2 \"arm\" 0\n"), "gun.smd:4: bone index 2 out of order"},
      {"parent index out of range", Header("0 \"root\" -1\n1 \"arm\" 2\n"), "gun.smd:4: parent index 2 out of range"},
      {"parent below -1", Header("0 \"root\" -2\n"), "gun.smd:3: parent index -2 out of range"},
      {"parent cycle", Header("0 \"a\" 1\n1 \"b\" 0\n"), "gun.smd:3: parent cycle through bone 0"},
      {"own parent", Header("0 \"root\" -1\n1 \"arm\" 1\n"), "gun.smd:4: parent cycle through bone 1"},
      {"duplicate bone name", Header("0 \"root\" -1\n1 \"root\" 0\n"), "gun.smd:4: bone name \"root\" used twice"},
      {"too many bones", manyBones, "gun.smd:1027: more than 1024 bones"},
      {"frame names unknown bone", Header() + "skeleton\ntime 0\n7 0 0 0 0 0 0\nend\n",
       "gun.smd:8: bone index 7 out of range"},
      {"negative frame bone", Header() + "skeleton\ntime 0\n-1 0 0 0 0 0 0\nend\n",
       "gun.smd:8: bone index -1 out of range"},
      {"frame line before time", Header() + "skeleton\n0 0 0 0 0 0 0\nend\n",
       "gun.smd:7: bone line before the first 'time' line"},
      {"short frame line", Header() + "skeleton\ntime 0\n0 0 0 0 0 0\nend\n", "gun.smd:8: malformed frame line"},
      {"malformed time", Header() + "skeleton\ntime x\nend\n", "gun.smd:7: malformed time 'x'"},
      {"skeleton without frames", Header() + "skeleton\nend\n", "gun.smd:7: 'skeleton' section has no frames"},
      {"not a number", Header() + "skeleton\ntime 0\n0 0 0 0.5x 0 0 0\nend\n", "gun.smd:8: malformed number '0.5x'"},
      {"nan", Header() + "skeleton\ntime 0\n0 0 0 0 nan 0 0\nend\n", "gun.smd:8: non-finite number 'nan'"},
      {"infinity", Header() + "skeleton\ntime 0\n0 0 -inf 0 0 0 0\nend\n", "gun.smd:8: non-finite number '-inf'"},
      {"overflow", Header() + "skeleton\ntime 0\n0 1e999 0 0 0 0 0\nend\n", "gun.smd:8: non-finite number '1e999'"},
      {"two vertex lines then end", Header() + kSkeleton + tri + vertex + vertex + "end\n",
       "gun.smd:14: triangle has 2 vertex lines, expected 3"},
      {"two vertex lines then texture", Header() + kSkeleton + tri + vertex + vertex + "skin.bmp\n" + vertex + "end\n",
       "gun.smd:14: triangle has 2 vertex lines, expected 3"},
      {"four vertex lines", Header() + kSkeleton + tri + vertex + vertex + vertex + vertex + "end\n",
       "gun.smd:15: vertex line where a texture name was expected"},
      {"short vertex line", Header() + kSkeleton + tri + vertex + vertex + "0 0 0 0 0 0 1 0\nend\n",
       "gun.smd:14: malformed vertex line"},
      {"vertex bone out of range", Header() + kSkeleton + tri + vertex + vertex + "2 0 0 0 0 0 1 0 0\nend\n",
       "gun.smd:14: bone index 2 out of range"},
      {"vertex non-finite uv", Header() + kSkeleton + tri + vertex + vertex + "0 0 0 0 0 0 1 0 NaN\nend\n",
       "gun.smd:14: non-finite number 'NaN'"},
      {"link count disagrees", Header() + kSkeleton + tri + vertex + vertex + "0 0 0 0 0 0 1 0 0 2 1 1.0\nend\n",
       "gun.smd:14: vertex line has link count 2 but 2 link fields"},
      {"link bone out of range", Header() + kSkeleton + tri + vertex + vertex + "0 0 0 0 0 0 1 0 0 1 5 1.0\nend\n",
       "gun.smd:14: bone index 5 out of range"},
  };
}

class SmdRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(SmdRefusal, NamesFileLineAndFault) {
  try {
    // The expected fragments start at "gun.smd:", so they match whether or not the message keeps
    // the directory.
    ParseSmd(GetParam().text, "models\\gun.smd");
    // Reached only when nothing was thrown. An exception of another type passes the handler below
    // and GoogleTest reports it as a failure.
    FAIL() << "accepted";
  } catch (const ModelFormatError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SmdRefusal, testing::ValuesIn(Refusals()), [](const auto& info) {
  std::string name = info.param.what;
  // GoogleTest accepts only letters, digits and underscores here, so "parent below -1" becomes
  // "parent_below__1". The cast matters because isalnum is undefined for negative char values.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
