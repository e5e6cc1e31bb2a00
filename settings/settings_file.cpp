// settings_file.cpp - reading, writing and finding the players' settings files.
#include "settings_file.h"

#include "settings_io.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace settings {

void WarnToStderr(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// Only the pointer is kept; *value is neither read nor set here, so what the caller stored stays
// as the default. Apply reads the bounds for Int fields alone.
void SettingsSchema::AddBool(std::string key, bool* value) {
  fields_.push_back({Field::Kind::Bool, std::move(key), value, nullptr, 0, 1, {}});
}

void SettingsSchema::AddInt(std::string key, int* value, int min, int max) {
  fields_.push_back({Field::Kind::Int, std::move(key), nullptr, value, min, max, {}});
}

void SettingsSchema::AddChoice(std::string key, int* index, std::vector<std::string> names) {
  // The last position is taken before names is moved into the field; three names give 0 to 2. The
  // list needs at least one name, because FormatSettings falls back to names.front().
  const int last = static_cast<int>(names.size()) - 1;
  fields_.push_back({Field::Kind::Choice, std::move(key), nullptr, index, 0, last, std::move(names)});
}

namespace {

// Returns a view into the caller's text, which must outlive it. "\tkey \r" becomes "key", and a
// text of blanks alone becomes empty.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // ParseSettings cuts at '\n', so each line of a CRLF file still ends in the '\r' dropped here.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Printable ASCII and tabs only: anything else in a line (control bytes, NUL, bytes of 128 and
// up) means the file is not what a player wrote, and the line is refused as junk. Keys and
// values of both games are plain ASCII.
bool IsPlainText(std::string_view line) {
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte != '\t' && byte != '\r' && (byte < 32 || byte > 126)) return false;
  }
  return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The reason a value cannot be used for `field`, or empty when it was applied.
std::string Apply(const SettingsSchema::Field& field, std::string_view value) {
  using Kind = SettingsSchema::Field::Kind;
  switch (field.kind) {
    case Kind::Bool:
      for (const char* yes : {"true", "1", "yes", "on"}) {
        // The comma operator stores the flag first and then returns "", which ParseSettings takes
        // as success; the Choice case does the same. A refused value returns a reason without
        // storing, so the variable keeps its earlier value.
        if (EqualsIgnoringCase(value, yes)) return *field.flag = true, "";
      }
      for (const char* no : {"false", "0", "no", "off"}) {
        if (EqualsIgnoringCase(value, no)) return *field.flag = false, "";
      }
      return "\"" + std::string(value) + "\" is not true or false";
    case Kind::Int: {
      long long number = 0;
      const char* end = value.data() + value.size();
      // from_chars takes a '-' but no '+', so a leading '+' is skipped by hand. It must also stop
      // at the very end: "12x" is refused although 12 was read from it.
      const auto [stop, error] = std::from_chars(value.data() + (value.starts_with('+') ? 1 : 0), end, number);
      if (value.empty() || error != std::errc{} || stop != end) {
        if (error == std::errc::result_out_of_range) return "\"" + std::string(value) + "\" is out of range";
        return "\"" + std::string(value) + "\" is not a whole number";
      }
      // Compared as long long before the cast: 3000000000 is read without error but is more than a
      // 32-bit int holds, so it is refused here rather than narrowed.
      if (number < field.min || number > field.max) {
        return std::string(value) + " is out of range (" + std::to_string(field.min) + " to " +
               std::to_string(field.max) + ")";
      }
      *field.number = static_cast<int>(number);
      return "";
    }
    case Kind::Choice:
      for (std::size_t i = 0; i < field.names.size(); ++i) {
        if (value == field.names[i]) return *field.number = static_cast<int>(i), "";
      }
      std::string known;
      for (const std::string& name : field.names) known += (known.empty() ? "" : ", ") + name;
      return "\"" + std::string(value) + "\" is not one of " + known;
  }
  return "unknown field";
}

}  // namespace

int ParseSettings(std::string_view contents, const SettingsSchema& schema,
                  std::string_view fileName, const Warn& warn) {
  int refused = 0;
  int number = 0;
  const auto refuse = [&](const std::string& reason) {
    ++refused;
    warn(std::string(fileName) + ":" + std::to_string(number) + ": " + reason + "; line ignored");
  };
  while (!contents.empty()) {
    ++number;
    const std::size_t end = contents.find('\n');
    const std::string_view raw = contents.substr(0, end);
    // Without a '\n' the rest is the last line and contents becomes empty, which ends the loop.
    contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);

    if (raw.size() > MaxLineBytes) {
      refuse("line longer than " + std::to_string(MaxLineBytes) + " bytes");
      continue;
    }
    // Runs before the comment test, so a '#' line with an accented letter is refused and counted
    // too.
    if (!IsPlainText(raw)) {
      refuse("not plain text");
      continue;
    }
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    // The first '=' splits the line, so a value may hold more of them: "k=a=b" gives "a=b". A '#'
    // after a value starts no comment: "k=5 # x" gives the value "5 # x".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      refuse("no \"key=value\"");
      continue;
    }
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    const SettingsSchema::Field* field = nullptr;
    for (const SettingsSchema::Field& candidate : schema.Fields()) {
      // The search goes on after a match, so if two fields share a key, the one added last gets
      // the value.
      if (candidate.key == key) field = &candidate;
    }
    if (field == nullptr) {
      refuse("unknown key \"" + std::string(key) + "\"");
      continue;
    }
    if (const std::string reason = Apply(*field, value); !reason.empty()) {
      refuse(std::string(key) + ": " + reason);
    }
  }
  return refused;
}

std::string FormatSettings(const SettingsSchema& schema) {
  using Kind = SettingsSchema::Field::Kind;
  std::string text;
  for (const SettingsSchema::Field& field : schema.Fields()) {
    text += field.key + "=";
    switch (field.kind) {
      case Kind::Bool: text += *field.flag ? "true" : "false"; break;
      case Kind::Int: text += std::to_string(*field.number); break;
      case Kind::Choice: {
        const int index = *field.number;
        // An index outside names is written as the first name, so the line can still be read back:
        // with three names, 7 writes names[0].
        text += index >= 0 && index < static_cast<int>(field.names.size()) ? field.names[static_cast<std::size_t>(index)]
                                                                            : field.names.front();
        break;
      }
    }
    text += "\n";
  }
  return text;
}

bool LoadSettings(const std::string& path, const SettingsSchema& schema, const Warn& warn) {
  // A settings file is a few hundred bytes; anything past 1 MiB is not one, and is not read on.
  constexpr std::size_t Limit = 1 << 20;
  std::string contents, reason;
  switch (io::ReadContents(path, Limit, contents, reason)) {
    case io::ReadStatus::Missing:
      return true;  // first start: the defaults
    case io::ReadStatus::Failed:
      warn(path + ": cannot be read (" + reason + "); the defaults are used");
      return false;
    case io::ReadStatus::Read:
      break;
  }
  // ReadContents hands back up to Limit + 1 bytes; the extra byte tells a longer file from one of
  // exactly 1 MiB.
  if (contents.size() > Limit) {
    contents.resize(Limit);
    warn(path + ": longer than 1 MiB; only its first 1 MiB is read");
  }
  ParseSettings(contents, schema, path, warn);
  return true;
}

bool SaveSettings(const std::string& path, const SettingsSchema& schema, const Warn& warn) {
  std::string reason;
  const std::string folder = io::FolderOf(path);
  // Folders come first, as ReplaceContents creates its temporary file beside path and would fail
  // in a missing folder.
  if (!io::MakeFolders(folder, reason)) {
    warn(path + ": settings not saved (" + folder + ": " + reason + ")");
    return false;
  }
  if (!io::ReplaceContents(path, FormatSettings(schema), reason)) {
    warn(path + ": settings not saved (" + reason + ")");
    return false;
  }
  return true;
}

}  // namespace settings
