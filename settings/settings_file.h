// settings_file.h - the small "key=value" settings files both games keep for their players.
//
// A settings file is plain text a player may edit by hand: one "key=value" a line, blanks around
// key and value ignored, blank lines and lines starting with '#' or ';' passed over. The game
// declares its fields in a SettingsSchema (each bound to the variable that holds it, which keeps
// its default until a line sets it); loading applies every usable line and reports each line that
// cannot be used (unknown key, value out of range, not a number, binary junk, an overlong line) as
// one line "FILE:LINE: reason", then goes on with the rest. Nothing in a file is ever fatal.
//
// Index
//   1. SettingsSchema   - the fields: booleans, bounded integers, choices from a list of names
//   2. ParseSettings    - the reading rules, on a file's bytes (fuzzed)
//   3. FormatSettings   - the text that ParseSettings reads back to the same values
//   4. LoadSettings     - read a file by path; a missing one leaves the defaults, silently
//   5. SaveSettings     - write a file atomically, making its folder; a failure is one warning
//   6. UserConfigFolder - where per-player settings live: $XDG_CONFIG_HOME/<app>, ~/.config/<app>;
//                         on Windows %APPDATA%\<app>
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

// How a problem is reported: one complete line of text, without its line end. The default
// writes it to standard error.
using Warn = std::function<void(const std::string& line)>;
void WarnToStderr(const std::string& line);

// Lines longer than this (line end not counted) are refused as a whole.
inline constexpr std::size_t MaxLineBytes = 1024;

// -- 1. SettingsSchema --------------------------------------------------------------------------
// The fields of one file, in the order they are written. A field points at the caller's variable,
// which must outlive the schema's use.
class SettingsSchema {
 public:
  // "true"/"false" (also 1/0, yes/no, on/off, any case); written as "true" or "false".
  void AddBool(std::string key, bool* value);
  // A decimal integer in [min, max]; written as decimal.
  void AddInt(std::string key, int* value, int min, int max);
  // One of `names` (exact match); *index is the position in `names`, written as the name.
  void AddChoice(std::string key, int* index, std::vector<std::string> names);

  struct Field;
  const std::vector<Field>& Fields() const { return fields_; }

 private:
  std::vector<Field> fields_;
};

struct SettingsSchema::Field {
  enum class Kind { Bool, Int, Choice } kind;
  std::string key;
  bool* flag = nullptr;
  int* number = nullptr;  // Int and Choice
  int min = 0, max = 0;
  std::vector<std::string> names;
};

// -- 2. ParseSettings ---------------------------------------------------------------------------
// Applies every usable line of `contents` to the schema's variables, in file order (a key given
// twice takes its last usable value). `fileName` only names the file in warnings. Returns the
// number of lines refused.
int ParseSettings(std::string_view contents, const SettingsSchema& schema,
                  std::string_view fileName, const Warn& warn = WarnToStderr);

// -- 3. FormatSettings --------------------------------------------------------------------------
// Every field as "key=value\n", in schema order.
std::string FormatSettings(const SettingsSchema& schema);

// -- 4. LoadSettings ----------------------------------------------------------------------------
// Reads and parses the file at `path`. A file that does not exist changes nothing and says
// nothing; one that exists but cannot be read is one warning. Returns false only for that.
bool LoadSettings(const std::string& path, const SettingsSchema& schema,
                  const Warn& warn = WarnToStderr);

// -- 5. SaveSettings ----------------------------------------------------------------------------
// Writes FormatSettings to a temporary file beside `path`, syncs it and renames it over `path`,
// so a reader sees the old file or the new, never a part. Missing folders on the way are made
// (mode 0700). A failure leaves the old file as it was, removes the temporary file and is one
// warning naming the file and the reason; returns false then.
bool SaveSettings(const std::string& path, const SettingsSchema& schema,
                  const Warn& warn = WarnToStderr);

// -- 6. UserConfigFolder ------------------------------------------------------------------------
// "$XDG_CONFIG_HOME/<app>" when that variable holds an absolute path; otherwise
// "$HOME/.config/<app>" (with $HOME absolute); empty when neither is known. On Windows the
// player's roaming application data folder: "%APPDATA%\<app>" (settings_io_win32.cpp).
std::string UserConfigFolder(std::string_view app);

}  // namespace settings
