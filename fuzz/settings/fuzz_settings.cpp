// Fuzz target: ParseSettings on arbitrary bytes, with a schema of every kind of field. Whatever
// the file holds, every value left in a field is one its schema allows, every refusal names a
// line that exists, and what FormatSettings writes reads back to the same values with no refusal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings_file.h"

namespace {

struct Values {
  bool flag = false;
  int number = 5;
  int negative = -5;
  int choice = 0;
  bool operator==(const Values&) const = default;
};

settings::SettingsSchema SchemaFor(Values& v) {
  settings::SettingsSchema schema;
  schema.AddBool("flag", &v.flag);
  schema.AddInt("number", &v.number, 0, 40);
  schema.AddInt("negative", &v.negative, -100000, 100000);
  schema.AddChoice("choice", &v.choice, {"none", "2x", "4x"});
  return schema;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view contents(reinterpret_cast<const char*>(data), size);
  const int lines = static_cast<int>(std::count(contents.begin(), contents.end(), '\n')) + 1;
  Values values;
  int warnings = 0;
  const int refused = settings::ParseSettings(contents, SchemaFor(values), "f.ini", [&](const std::string& line) {
    ++warnings;
    const std::size_t colon = line.find(':', 6);
    if (line.rfind("f.ini:", 0) != 0 || colon == std::string::npos) std::abort();
    const int number = std::atoi(line.c_str() + 6);
    if (number < 1 || number > lines) std::abort();
  });
  if (refused != warnings) std::abort();
  if (values.number < 0 || values.number > 40 || values.choice < 0 || values.choice > 2) std::abort();
  if (values.negative < -100000 || values.negative > 100000) std::abort();

  Values again;
  const std::string text = settings::FormatSettings(SchemaFor(values));
  if (settings::ParseSettings(text, SchemaFor(again), "g.ini", [](const std::string&) { std::abort(); }) != 0) std::abort();
  if (!(again == values)) std::abort();
  return 0;
}
