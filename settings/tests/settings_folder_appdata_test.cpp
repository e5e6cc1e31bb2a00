// Where the players' settings live on Windows: a folder of the game's name in the player's
// roaming application data (%APPDATA%), made on the first save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "settings_file.h"

namespace {

namespace fs = std::filesystem;

TEST(SettingsFolderTest, TheGamesFolderIsInTheRoamingApplicationData) {
  const char* appData = std::getenv("APPDATA");
  ASSERT_NE(appData, nullptr);
  const std::string folder = settings::UserConfigFolder("settings_folder_test");
  EXPECT_EQ(fs::path(folder), fs::path(appData) / "settings_folder_test");

  fs::remove_all(folder);
  bool on = true;
  settings::SettingsSchema schema;
  schema.AddBool("on", &on);
  const std::string path = folder + "\\settings.ini";
  ASSERT_TRUE(settings::SaveSettings(path, schema));
  on = false;
  EXPECT_TRUE(settings::LoadSettings(path, schema));
  EXPECT_TRUE(on);
  fs::remove_all(folder);
}

}  // namespace
