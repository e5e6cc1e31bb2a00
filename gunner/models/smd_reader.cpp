// smd_reader.cpp - the studio model text reader. One pass over the lines; every count it
// allocates for comes from lines already read, never from a number in the file.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "smd_model.h"

namespace {

// A piece of the file as it may appear in a message: printable, and short.
std::string Shown(std::string_view text) {
  constexpr std::size_t kMax = 32;
  std::string shown;
  for (const char c : text.substr(0, kMax)) shown += (c >= ' ' && c <= '~') ? c : '?';
  if (text.size() > kMax) shown += "...";
  return "'" + shown + "'";
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

void Split(std::string_view line, std::vector<std::string_view>& tokens) {
  tokens.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
}

std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> tokens;
  Split(line, tokens);
  return tokens;
}

bool ParseInt(std::string_view token, int& value) {
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  return error == std::errc() && end == token.data() + token.size() && !token.empty();
}

enum class NumberKind { Good, Malformed, NonFinite };

// from_chars rather than a stream: no locale (a comma locale would misread "0.5"), and "nan",
// "inf" and "1e999" come back recognisable so they can be refused by name.
NumberKind ParseFloat(std::string_view token, float& value) {
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  if (token.empty()) return NumberKind::Malformed;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (end != token.data() + token.size()) return NumberKind::Malformed;
  if (error == std::errc::result_out_of_range) return NumberKind::NonFinite;
  if (error != std::errc()) return NumberKind::Malformed;
  return std::isfinite(value) ? NumberKind::Good : NumberKind::NonFinite;
}

class SmdParser {
 public:
  SmdParser(std::string_view text, std::string_view fileName) : text_(text), file_(FileBaseName(fileName)) {
    if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);  // a byte-order mark some editors add
  }

  SmdModel Parse() {
    if (!NextLine()) Fail("empty file, expected 'version 1'");
    if (tokens_[0] != "version" || tokens_.size() != 2) Fail("expected 'version 1', found " + Shown(line_));
    if (tokens_[1] != "1") Fail("unsupported version " + Shown(tokens_[1]));

    bool haveNodes = false, haveSkeleton = false, haveTriangles = false;
    while (NextLine()) {
      const std::string_view keyword = tokens_[0];
      const auto once = [&](bool& seen) {
        if (tokens_.size() != 1) Fail("malformed section line " + Shown(line_));
        if (seen) Fail("second '" + std::string(keyword) + "' section");
        seen = true;
      };
      if (keyword == "nodes") {
        once(haveNodes);
        ReadNodes();
      } else if (keyword == "skeleton") {
        once(haveSkeleton);
        if (!haveNodes) Fail("'skeleton' before 'nodes'");
        ReadSkeleton();
      } else if (keyword == "triangles") {
        once(haveTriangles);
        if (!haveNodes) Fail("'triangles' before 'nodes'");
        ReadTriangles();
      } else {
        Fail("unknown section " + Shown(keyword));
      }
    }
    if (!haveNodes) Fail("missing 'nodes' section");
    if (!haveSkeleton) Fail("missing 'skeleton' section");
    return std::move(model_);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { FailAt(lineNumber_, what); }
  [[noreturn]] void FailAt(std::size_t line, const std::string& what) const {
    // An empty file has no line 0 to point at; its first line is where the version was missing.
    throw ModelFormatError(file_ + ":" + std::to_string(std::max<std::size_t>(line, 1)) + ": " + what);
  }

  // The next line with something on it, split into tokens; blank lines and "//" comment lines
  // are skipped. False at the end of the text.
  bool NextLine() {
    while (position_ < text_.size()) {
      const std::size_t end = std::min(text_.find('\n', position_), text_.size());
      line_ = Trim(text_.substr(position_, end - position_));
      position_ = end + 1;
      ++lineNumber_;
      if (line_.empty() || line_.starts_with("//")) continue;
      Split(line_, tokens_);  // into the same vector every line: no allocation once it has grown
      return true;
    }
    return false;
  }

  // The next line of a section, which must come before the end of the file.
  void NextSectionLine(std::size_t sectionLine, std::string_view section) {
    if (!NextLine()) FailAt(sectionLine, "'" + std::string(section) + "' section has no 'end'");
  }

  bool AtEnd() const { return tokens_.size() == 1 && tokens_[0] == "end"; }

  int Int(std::string_view token, std::string_view what) const {
    int value = 0;
    if (!ParseInt(token, value)) Fail("malformed " + std::string(what) + " " + Shown(token));
    return value;
  }

  float Float(std::string_view token) const {
    float value = 0.0f;
    switch (ParseFloat(token, value)) {
      case NumberKind::Good: return value;
      case NumberKind::NonFinite: Fail("non-finite number " + Shown(token));
      case NumberKind::Malformed: break;
    }
    Fail("malformed number " + Shown(token));
  }

  glm::vec3 Vec3(std::size_t first) const {
    return {Float(tokens_[first]), Float(tokens_[first + 1]), Float(tokens_[first + 2])};
  }

  int BoneIndex(std::string_view token) const {
    const int bone = Int(token, "bone index");
    if (bone < 0 || static_cast<std::size_t>(bone) >= model_.bones.size())
      Fail("bone index " + std::to_string(bone) + " out of range");
    return bone;
  }

  // index "name" parent. The name is quoted because it may hold spaces.
  void ReadNodes() {
    const std::size_t sectionLine = lineNumber_;
    std::unordered_map<std::string, int> names;
    for (NextSectionLine(sectionLine, "nodes"); !AtEnd(); NextSectionLine(sectionLine, "nodes")) {
      const std::size_t open = line_.find('"');
      const std::size_t close = open == std::string_view::npos ? open : line_.find('"', open + 1);
      const auto malformed = [&] { Fail("malformed bone line " + Shown(line_) + ", expected index \"name\" parent"); };
      if (close == std::string_view::npos) malformed();
      const std::vector<std::string_view> before = Split(line_.substr(0, open));
      const std::vector<std::string_view> after = Split(line_.substr(close + 1));
      if (before.size() != 1 || after.size() != 1) malformed();

      const int index = Int(before[0], "bone index");
      if (index < 0 || static_cast<std::size_t>(index) != model_.bones.size())
        Fail("bone index " + std::to_string(index) + " out of order, expected " + std::to_string(model_.bones.size()));
      if (model_.bones.size() == kSmdMaxBones) Fail("more than " + std::to_string(kSmdMaxBones) + " bones");
      SmdBone bone{std::string(line_.substr(open + 1, close - open - 1)), Int(after[0], "parent index"), lineNumber_};
      if (!names.emplace(bone.name, index).second) Fail("bone name \"" + bone.name + "\" used twice");
      model_.bones.push_back(std::move(bone));
    }
    if (model_.bones.empty()) Fail("'nodes' section lists no bones");

    // Parents may name bones listed later, so their range is known only now.
    for (const SmdBone& bone : model_.bones)
      if (bone.parent < -1 || bone.parent >= static_cast<int>(model_.bones.size()))
        FailAt(bone.line, "parent index " + std::to_string(bone.parent) + " out of range");
    if (const int looped = FindParentCycle(model_.bones); looped >= 0)
      FailAt(model_.bones[static_cast<std::size_t>(looped)].line,
             "parent cycle through bone " + std::to_string(looped));
  }

  // time N, then bone px py pz rx ry rz lines. Frames are kept in file order; N only marks the
  // start of a frame (it is never used to size anything).
  void ReadSkeleton() {
    const std::size_t sectionLine = lineNumber_;
    const std::size_t boneCount = model_.bones.size();
    for (NextSectionLine(sectionLine, "skeleton"); !AtEnd(); NextSectionLine(sectionLine, "skeleton")) {
      if (tokens_[0] == "time") {
        if (tokens_.size() != 2) Fail("malformed time line " + Shown(line_));
        Int(tokens_[1], "time");
        if ((model_.frames.size() + 1) * boneCount > kSmdMaxFramePoses)
          Fail("too many frames for " + std::to_string(boneCount) + " bones");
        model_.frames.push_back(model_.frames.empty() ? SmdFrame(boneCount) : model_.frames.back());
        continue;
      }
      if (model_.frames.empty()) Fail("bone line before the first 'time' line");
      if (tokens_.size() != 7) Fail("malformed frame line " + Shown(line_) + ", expected bone px py pz rx ry rz");
      const int bone = BoneIndex(tokens_[0]);
      model_.frames.back()[static_cast<std::size_t>(bone)] = SmdBonePose{Vec3(1), Vec3(4)};
    }
    if (model_.frames.empty()) Fail("'skeleton' section has no frames");
  }

  // A vertex line starts with an integer bone index; a texture line does not (checked by the
  // caller so that a short triangle is reported as such).
  bool LooksLikeVertex() const {
    int ignored = 0;
    return tokens_.size() >= 9 && ParseInt(tokens_[0], ignored);
  }

  SmdVertex ReadVertex() const {
    if (tokens_.size() < 9) Fail("malformed vertex line " + Shown(line_) + ", expected bone px py pz nx ny nz u v");
    SmdVertex vertex;
    vertex.bone = BoneIndex(tokens_[0]);
    vertex.position = Vec3(1);
    vertex.normal = Vec3(4);
    vertex.texCoord = {Float(tokens_[7]), Float(tokens_[8])};
    // Later exporters append a link count and that many (bone, weight) pairs. Skinning stays
    // rigid to the first bone, but the links are checked so a damaged line is not taken in.
    if (tokens_.size() > 9) {
      const int links = Int(tokens_[9], "link count");
      if (links < 0 || tokens_.size() - 10 != 2 * static_cast<std::size_t>(links))
        Fail("vertex line has link count " + std::to_string(links) + " but " + std::to_string(tokens_.size() - 10) +
             " link fields");
      for (std::size_t i = 10; i < tokens_.size(); i += 2) {
        BoneIndex(tokens_[i]);
        Float(tokens_[i + 1]);
      }
    }
    return vertex;
  }

  void ReadTriangles() {
    const std::size_t sectionLine = lineNumber_;
    std::unordered_map<std::string, std::size_t> meshOfTexture;
    std::size_t current = 0;
    for (NextSectionLine(sectionLine, "triangles"); !AtEnd(); NextSectionLine(sectionLine, "triangles")) {
      if (LooksLikeVertex()) Fail("vertex line where a texture name was expected (a triangle has three vertex lines)");
      // Runs of triangles usually share a texture: look the name up only when it changes.
      if (model_.meshes.empty() || model_.meshes[current].texture != line_) {
        const auto [found, added] = meshOfTexture.emplace(std::string(line_), model_.meshes.size());
        if (added) model_.meshes.push_back(SmdMesh{std::string(line_), {}});
        current = found->second;
      }
      SmdMesh& mesh = model_.meshes[current];

      SmdVertex corners[3];
      for (int k = 0; k < 3; ++k) {
        NextSectionLine(sectionLine, "triangles");
        int ignored = 0;
        if (AtEnd() || !ParseInt(tokens_[0], ignored))
          Fail("triangle has " + std::to_string(k) + " vertex lines, expected 3");
        corners[k] = ReadVertex();
      }
      mesh.vertices.insert(mesh.vertices.end(), std::begin(corners), std::end(corners));
    }
  }

  std::string_view text_;
  std::string file_;
  std::size_t position_ = 0;
  std::size_t lineNumber_ = 0;
  std::string_view line_;
  std::vector<std::string_view> tokens_;
  SmdModel model_;
};

}  // namespace

SmdModel ParseSmd(std::string_view text, std::string_view fileName) { return SmdParser(text, fileName).Parse(); }

SmdModel ReadSmdFile(std::string_view gameName) {
  const std::vector<std::uint8_t> bytes = ReadModelFile(gameName);
  return ParseSmd(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), gameName);
}

// Three colours: 0 not yet seen, 1 on the chain being walked, 2 known to reach a root. Meeting a
// 1 again means the walk went round a loop.
int FindParentCycle(const std::vector<SmdBone>& bones) {
  std::vector<unsigned char> state(bones.size(), 0);
  std::vector<int> chain;
  for (std::size_t start = 0; start < bones.size(); ++start) {
    chain.clear();
    int bone = static_cast<int>(start);
    while (bone >= 0 && state[static_cast<std::size_t>(bone)] != 2) {
      if (state[static_cast<std::size_t>(bone)] == 1) return bone;
      state[static_cast<std::size_t>(bone)] = 1;
      chain.push_back(bone);
      bone = bones[static_cast<std::size_t>(bone)].parent;
    }
    for (const int walked : chain) state[static_cast<std::size_t>(walked)] = 2;
  }
  return -1;
}
