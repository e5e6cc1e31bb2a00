// The settings files: every kind of field round-trips, damaged lines are refused one by one with
// the file and line named while the rest is used, and saving replaces the file whole or not at all.
#include "settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Values {
  bool fullScreen = false;
  int width = 800;
  int resolution = 0;
};

settings::SettingsSchema SchemaFor(Values& values) {
  settings::SettingsSchema schema;
  schema.AddBool("full_screen", &values.fullScreen);
  schema.AddInt("width", &values.width, 320, 8192);
  schema.AddChoice("resolution", &values.resolution, {"640x480", "800x600", "1024x768"});
  return schema;
}

struct Collected {
  std::vector<std::string> lines;
  settings::Warn Sink() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

class SettingsFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    do {
      folder_ = fs::temp_directory_path() / ("settings_test." + std::to_string(random()));
    } while (!fs::create_directory(folder_));
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST(SettingsFileTest, EveryKindOfFieldComesBackAsItWasSaved) {
  Values saved{true, 1920, 2};
  Values loaded;
  Collected warnings;
  const std::string text = settings::FormatSettings(SchemaFor(saved));
  EXPECT_EQ(text, "full_screen=true\nwidth=1920\nresolution=1024x768\n");
  EXPECT_EQ(settings::ParseSettings(text, SchemaFor(loaded), "a.ini", warnings.Sink()), 0);
  EXPECT_TRUE(warnings.lines.empty());
  EXPECT_EQ(loaded.fullScreen, true);
  EXPECT_EQ(loaded.width, 1920);
  EXPECT_EQ(loaded.resolution, 2);
}

TEST(SettingsFileTest, HandWrittenFormsAreRead) {
  Values values;
  Collected warnings;
  const std::string text =
      "# a comment\n"
      "; another\n"
      "\n"
      "  full_screen =  YES \r\n"
      "width=+1024\n"
      "width=1280\n"  // the last usable value wins
      "resolution = 800x600";  // no final line end
  EXPECT_EQ(settings::ParseSettings(text, SchemaFor(values), "a.ini", warnings.Sink()), 0);
  EXPECT_TRUE(warnings.lines.empty());
  EXPECT_TRUE(values.fullScreen);
  EXPECT_EQ(values.width, 1280);
  EXPECT_EQ(values.resolution, 1);
}

// Each damaged line is refused with the file and its line number, and never stops the lines
// after it: every table row is followed by a good "width=1000" that must be taken.
TEST(SettingsFileTest, EachUnusableLineIsNamedAndTheRestIsUsed) {
  struct Row {
    const char* name;
    std::string line;
    const char* reason;
  };
  const std::vector<Row> rows = {
      {"unknown key", "colour=blue", "unknown key \"colour\""},
      {"no equals sign", "full_screen", "no \"key=value\""},
      {"not a number", "width=wide", "is not a whole number"},
      {"number with junk", "width=12px", "is not a whole number"},
      {"below range", "width=100", "out of range (320 to 8192)"},
      {"above range", "width=100000", "out of range (320 to 8192)"},
      {"beyond 64 bits", "width=99999999999999999999999", "out of range"},
      {"empty value", "width=", "is not a whole number"},
      {"not a boolean", "full_screen=maybe", "is not true or false"},
      {"unknown choice", "resolution=1600x1200", "is not one of 640x480, 800x600, 1024x768"},
      {"binary junk", std::string("width=\x01\xff\x00 7", 10), "not plain text"},
      {"overlong line", "width=" + std::string(2000, '1'), "line longer than 1024 bytes"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Values values;
    Collected warnings;
    const std::string text = "full_screen=true\n" + row.line + "\nwidth=1000\n";
    EXPECT_EQ(settings::ParseSettings(text, SchemaFor(values), "/home/p/x.ini", warnings.Sink()), 1);
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(warnings.lines[0].rfind("/home/p/x.ini:2: ", 0), 0u) << warnings.lines[0];
    EXPECT_NE(warnings.lines[0].find(row.reason), std::string::npos) << warnings.lines[0];
    EXPECT_TRUE(values.fullScreen);
    EXPECT_EQ(values.width, 1000);
    EXPECT_EQ(values.resolution, 0);
  }
}

TEST_F(SettingsFileOnDisk, SaveMakesTheFolderAndLoadReadsItBack) {
  const std::string path = (folder_ / "a" / "b" / "settings.ini").string();
  Values saved{true, 1600, 1};
  Collected warnings;
  ASSERT_TRUE(settings::SaveSettings(path, SchemaFor(saved), warnings.Sink()));
  Values loaded;
  EXPECT_TRUE(settings::LoadSettings(path, SchemaFor(loaded), warnings.Sink()));
  EXPECT_TRUE(warnings.lines.empty());
  EXPECT_EQ(loaded.width, 1600);
  EXPECT_EQ(loaded.resolution, 1);
  // Nothing but the file itself is left in its folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "a" / "b"), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileOnDisk, AMissingFileKeepsTheDefaultsSilently) {
  Values values;
  Collected warnings;
  EXPECT_TRUE(settings::LoadSettings((folder_ / "none.ini").string(), SchemaFor(values), warnings.Sink()));
  EXPECT_TRUE(warnings.lines.empty());
  EXPECT_EQ(values.width, 800);
}

// The rename is the last step: when it fails (here the name is taken by a folder, which no user,
// root included, can rename a file over), the warning names the file, what stood there stays, and
// the temporary file is gone.
TEST_F(SettingsFileOnDisk, AFailedReplaceIsOneWarningAndLeavesNoTemporaryFile) {
  const fs::path taken = folder_ / "settings.ini";
  fs::create_directory(taken);
  std::ofstream(taken / "inside") << "kept";
  Values values{false, 1234, 0};
  Collected warnings;
  EXPECT_FALSE(settings::SaveSettings(taken.string(), SchemaFor(values), warnings.Sink()));
  ASSERT_EQ(warnings.lines.size(), 1u);
  EXPECT_EQ(warnings.lines[0].rfind(taken.string() + ": settings not saved (", 0), 0u) << warnings.lines[0];
  EXPECT_TRUE(fs::exists(taken / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileOnDisk, AFileInPlaceOfTheFolderIsOneWarning) {
  std::ofstream(folder_ / "blocker") << "x";
  const std::string path = (folder_ / "blocker" / "settings.ini").string();
  Values values;
  Collected warnings;
  EXPECT_FALSE(settings::SaveSettings(path, SchemaFor(values), warnings.Sink()));
  EXPECT_EQ(warnings.lines.size(), 1u);
}

}  // namespace
